/*
 * Answers three GET routes for the game screen. Each handler first has the client gate identify
 * the caller, then looks up what the path names and turns its absence into an error code, so the
 * engine is asked only on behalf of a known account. The object holds references to the gate, the
 * engine and the tournaments, and keeps no state of its own between calls.
 */
#include "game_runtime_routes.h"

#include "demo_pictures.h"

namespace devservice {

GameRuntimeRoutes::GameRuntimeRoutes(Router& router, ClientGate& gate, GameEngine& games,
                                     TournamentWorld& tournaments)
    : m_gate(gate), m_games(games), m_tournaments(tournaments) {
    // The handlers are bound to this object, so it must outlive the router's use of them. The path
    // segment matched by {} reaches a handler as captures[0].
    router.add("GET", QStringLiteral("/v1/player/game-runtime/sessions/{}"),
               handlerOf(this, &GameRuntimeRoutes::sessionState));
    router.add("GET", QStringLiteral("/v1/player/game-runtime/media/{}"),
               handlerOf(this, &GameRuntimeRoutes::media));
    router.add("GET", QStringLiteral("/v1/player/game-runtime/tournaments/{}/result"),
               handlerOf(this, &GameRuntimeRoutes::result));
}

Reply GameRuntimeRoutes::sessionState(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticatePlayerOrGuest(call, refusal);
    if (!caller)
        return refusal;
    // The account id goes along with the session id, so another account's session gives the same
    // 404 as one that does not exist.
    const auto state = m_games.sessionState(caller->account->id, call.captures[0]);
    if (!state)
        return Reply::error(404, QStringLiteral("GAME_SESSION_NOT_FOUND"));
    return Reply::json(200, *state);
}

// Pictures are for those in a game (players and guests), like the state that names them.
Reply GameRuntimeRoutes::media(const Call& call) {
    Reply refusal;
    if (!m_gate.authenticatePlayerOrGuest(call, refusal))
        return refusal;
    const auto picture = demoPicture(call.captures[0]);
    if (!picture)
        return Reply::error(404, QStringLiteral("MEDIA_NOT_FOUND"));
    return Reply{200, {{"content-type", "image/png"}}, *picture};
}

// Players only: a guest reads its result under /v1/guest/.
Reply GameRuntimeRoutes::result(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    // An unknown tournament is told apart first; otherwise it would look like a game without a
    // result yet and get 409 instead of 404.
    const Tournament* tournament = m_tournaments.byId(call.captures[0]);
    if (!tournament)
        return Reply::error(404, QStringLiteral("TOURNAMENT_NOT_FOUND"));
    const auto result = m_games.result(caller->account->id, tournament->id);
    if (!result)
        return Reply::error(409, QStringLiteral("RESULT_NOT_READY"),
                            QStringLiteral("the game is still running"));
    return Reply::json(200, *result);
}

} // namespace devservice
