/*
 * Makes catalogue paging loop on request and starts a tournament's game ahead of its time. A start
 * has two steps, first in the tournament world and then in the game engine; openTournamentGame
 * joins them, and the HTTP handler turns its result into an answer.
 */
#include "tournament_controls.h"

#include "tournament_wire.h"

#include <QJsonDocument>

namespace devservice {

TournamentControls::TournamentControls(Router& router, TournamentWorld& tournaments, GameEngine& games,
                                       const DevClock& clock)
    : m_tournaments(tournaments), m_games(games), m_clock(clock) {
    router.add("POST", QStringLiteral("/__dev/tournaments/cursor-loop"),
               handlerOf(this, &TournamentControls::setCursorLoop));
    router.add("POST", QStringLiteral("/__dev/tournaments/{}/open-game"),
               handlerOf(this, &TournamentControls::openGame));
}

// The world goes first because it may refuse: the engine must not start a game for a tournament
// that was not opened.
bool TournamentControls::openTournamentGame(const QString& tournamentId) {
    if (!m_tournaments.openGameNow(tournamentId, m_clock.now()))
        return false;
    m_games.start(tournamentId);
    return true;
}

// {"enabled": true | false}: catalogue pages repeat the cursor they were asked with.
Reply TournamentControls::setCursorLoop(const Call& call) {
    // A body that is not a JSON object reads as an empty one, so it gets the same 400 as a missing
    // key. The string "true" and the number 1 are refused too.
    const QJsonValue enabled = QJsonDocument::fromJson(call.request.body()).object().value("enabled");
    if (!enabled.isBool())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("enabled must be a boolean"));
    m_tournaments.setCursorLoop(enabled.toBool());
    return Reply::json(200, {{"enabled", enabled}});
}

// The tournament's game starts now; its enrolled players find it as their active game.
Reply TournamentControls::openGame(const Call& call) {
    if (!openTournamentGame(call.captures[0]))
        return Reply::error(404, QStringLiteral("TOURNAMENT_NOT_FOUND"),
                            QStringLiteral("no such tournament, or it is cancelled"));
    // Read after the start, so that the status and time in the answer are those the start left
    // behind.
    const Tournament* tournament = m_tournaments.byId(call.captures[0]);
    return Reply::json(200, {{"tournamentId", tournament->id},
                             {"status", m_tournaments.statusAt(*tournament, m_clock.now())},
                             {"startAt", wireTime(tournament->startAt)}});
}

} // namespace devservice
