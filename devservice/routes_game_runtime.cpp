// The game screen's authoritative state, its question pictures and the final result of a tournament's game.
#include "demo_pictures.h"
#include "dev_service.h"

namespace devservice {

void DevService::addGameRuntimeRoutes() {
    // The state is looked up with the caller's account id beside the session id from the path, and
    // an empty answer becomes a 404.
    m_router.add("GET", QStringLiteral("/v1/player/game-runtime/sessions/{}"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        // The handlers here share this pattern: authenticate() takes `refusal` as an out
        // parameter, and it is sent only when no caller comes back.
        if (!caller)
            return refusal;
        const auto state = m_games->sessionState(caller->account->id, call.captures[0]);
        if (!state)
            return Reply::error(404, QStringLiteral("GAME_SESSION_NOT_FOUND"));
        return Reply::json(200, *state);
    });

    // Pictures are for signed-in players only, like the state that names them.
    m_router.add("GET", QStringLiteral("/v1/player/game-runtime/media/{}"), [this](const Call& call) {
        Reply refusal;
        // Being signed in is enough; the caller's account plays no part in choosing the picture.
        if (!authenticate(call, refusal))
            return refusal;
        const auto picture = demoPicture(call.captures[0]);
        if (!picture)
            return Reply::error(404, QStringLiteral("MEDIA_NOT_FOUND"));
        // The reply is put together by hand because its body is raw PNG bytes, which Reply::json
        // could not carry.
        return Reply{200, {{"content-type", "image/png"}}, *picture};
    });

    m_router.add("GET", QStringLiteral("/v1/player/game-runtime/tournaments/{}/result"),
                 [this](const Call& call) {
                     Reply refusal;
                     const auto caller = authenticate(call, refusal);
                     if (!caller)
                         return refusal;
                     // Looking the tournament up first keeps the two failures apart: an unknown id
                     // gives 404, and 409 is left for a tournament that exists but has no result
                     // for this caller.
                     const Tournament* tournament = m_tournaments.byId(call.captures[0]);
                     if (!tournament)
                         return Reply::error(404, QStringLiteral("TOURNAMENT_NOT_FOUND"));
                     const auto result = m_games->result(caller->account->id, tournament->id);
                     if (!result)
                         return Reply::error(409, QStringLiteral("RESULT_NOT_READY"),
                                             QStringLiteral("the game is still running"));
                     return Reply::json(200, *result);
                 });
}

} // namespace devservice
