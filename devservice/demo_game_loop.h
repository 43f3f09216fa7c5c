#pragma once

#include "finished_game.h"
#include "game_engine.h"
#include "tournament_world.h"

#include <QDateTime>
#include <QString>

namespace devservice {

// Keeps one player in games without end, for unattended runs of the client: when a game the player was in
// finishes and no other game of the player is under way, a short rematch against the same bots starts a
// few seconds later. Off until enabled.
class DemoGameLoop {
public:
    static constexpr qint64 kPauseSeconds = 5;
    static constexpr int kQuestionCount = 6;
    static constexpr int kAnswerSeconds = 10;

    DemoGameLoop(TournamentWorld& world, const GameEngine& games) : m_world(world), m_games(games) {}

    // The account kept in games; an empty id switches the loop off.
    void setPlayer(const QString& accountId) { m_accountId = accountId; }
    [[nodiscard]] bool enabled() const { return !m_accountId.isEmpty(); }

    // Told of every finished game; schedules the next one when it was the player's last.
    void gameFinished(const FinishedGame& game);

private:
    [[nodiscard]] bool playerBusy(const QDateTime& at);

    TournamentWorld& m_world;
    const GameEngine& m_games;
    QString m_accountId;
    QString m_nextId; // the rematch scheduled last; it counts as under way until its game has finished
    int m_count = 0;
};

} // namespace devservice
