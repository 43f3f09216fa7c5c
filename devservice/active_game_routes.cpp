/*
 * Tells a player or guest whether a game is waiting for them and, if so, which session and streams
 * belong to it. The route adds only authentication; activeGame finds the answer and can also be
 * called directly with an account id.
 */
#include "active_game_routes.h"

#include "game_module.h"

#include <QJsonArray>

namespace devservice {

ActiveGameRoutes::ActiveGameRoutes(Router& router, ClientGate& gate, TournamentWorld& tournaments,
                                   GameEngine& games, const DevClock& clock)
    : m_gate(gate), m_tournaments(tournaments), m_games(games), m_clock(clock) {
    router.add("GET", QStringLiteral("/v1/player/realtime/active"),
               handlerOf(this, &ActiveGameRoutes::active));
}

QJsonObject ActiveGameRoutes::activeGame(const QString& accountId) {
    // Both the tournaments and the games are brought up to the present first, so that the lookup
    // and the finished check below do not answer from an older state. A query can therefore change
    // both.
    m_tournaments.refresh(m_clock.now());
    m_games.tick();
    const auto game = m_tournaments.activeGameOf(accountId, m_clock.now());
    // The engine has the last word: a game it has finished is reported as inactive even if the
    // tournament side still lists it.
    if (!game || m_games.finished(game->tournament->id))
        return {{"active", false}};
    return {{"active", true},
            {"tournamentId", game->tournament->id},
            {"sessionId", game->sessionId},
            {"streams", QJsonArray{QStringLiteral("game:") + game->sessionId,
                                   QStringLiteral("tournament:") + game->tournament->id}},
            {"moduleId", gameModuleOf(*game->tournament)}};
}

Reply ActiveGameRoutes::active(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticatePlayerOrGuest(call, refusal);
    if (!caller)
        return refusal;
    return Reply::json(200, activeGame(caller->account->id));
}

} // namespace devservice
