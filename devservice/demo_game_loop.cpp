/*
 * Turns a finished game of the chosen player into the next tournament. gameFinished() passes over
 * games the player had no seat in and moments when playerBusy() finds another game, then adds the
 * rematch to the tournament world and keeps its id for the next check.
 */
#include "demo_game_loop.h"

#include <algorithm>

namespace devservice {

bool DemoGameLoop::playerBusy(const QDateTime& at) {
    // The last rematch counts from the moment it is added, so a second game that ends during the
    // pause before its start does not schedule another.
    if (!m_nextId.isEmpty() && !m_games.finished(m_nextId))
        return true;
    const QList<Tournament*> all = m_world.ordered(at);
    return std::any_of(all.cbegin(), all.cend(), [this](const Tournament* tournament) {
        return tournament->playerIds.contains(m_accountId) && m_games.running(tournament->id) &&
               !m_games.finished(tournament->id);
    });
}

void DemoGameLoop::gameFinished(const FinishedGame& game) {
    if (!enabled())
        return;
    const bool played = std::any_of(game.seats.cbegin(), game.seats.cend(), [this](const FinishedSeat& seat) {
        return seat.accountId == m_accountId;
    });
    if (!played || playerBusy(game.finishedAt))
        return;
    Tournament rematch;
    rematch.title = QStringLiteral("Реванш №%1").arg(++m_count);
    rematch.gameMode = QStringLiteral("individual");
    rematch.format = QStringLiteral("Индивидуальный");
    rematch.allowedLeagueCodes = QStringList();
    rematch.questionCount = kQuestionCount;
    rematch.answerSeconds = kAnswerSeconds;
    // The engine starts the game on its own once the start has come.
    rematch.startAt = game.finishedAt.addSecs(kPauseSeconds);
    rematch.durationMinutes = 5;
    rematch.registrationOpensAt = game.finishedAt.addSecs(-TournamentWorld::kLobbyLeadSeconds);
    rematch.registrationClosesAt = game.finishedAt;
    rematch.trophyKey = QStringLiteral("trophy-01");
    rematch.playerIds = {m_accountId};
    for (const FinishedSeat& seat : game.seats) {
        // Only seats without an account id return, as bots with the same name and avatar; other
        // players with accounts are left out.
        if (seat.accountId.isEmpty())
            rematch.bots.append({seat.displayName, seat.avatarKey});
    }
    m_nextId = m_world.add(std::move(rematch)).id;
}

} // namespace devservice
