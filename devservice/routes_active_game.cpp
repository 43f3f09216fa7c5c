// The player's unfinished game, asked by the lobby, the detail screen and the shell's active-game gate.
#include "dev_service.h"
#include "game_module.h"
#include "tournament_wire.h"

#include <QJsonArray>

namespace devservice {

QJsonObject DevService::activeGame(const QString& accountId) {
    // Tournaments are refreshed and games ticked before the lookup, so the answer rests on their
    // state at this request.
    m_tournaments.refresh(m_clock.now());
    m_games->tick();
    const auto game = m_tournaments.activeGameOf(accountId, m_clock.now());
    // The tournament side may still name a game that the game module already reports finished;
    // that counts as inactive too.
    if (!game || m_games->finished(game->tournament->id))
        return {{"active", false}};
    // Session s1 in tournament t1 yields the streams "game:s1" and "tournament:t1".
    return {{"active", true},
            {"tournamentId", game->tournament->id},
            {"sessionId", game->sessionId},
            {"streams", QJsonArray{QStringLiteral("game:") + game->sessionId,
                                   QStringLiteral("tournament:") + game->tournament->id}},
            {"moduleId", gameModuleOf(*game->tournament)}};
}

void DevService::addActiveGameRoutes() {
    m_router.add("GET", QStringLiteral("/v1/player/realtime/active"), [this](const Call& call) {
        Reply refusal;
        // When this returns nothing, refusal holds the finished answer to send.
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        return Reply::json(200, activeGame(caller->account->id));
    });
}

} // namespace devservice
