#pragma once

#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "game_engine.h"
#include "tournament_world.h"

#include <QJsonObject>

namespace devservice {

// The player's unfinished game, asked by the lobby, the detail screen and the shell's active-game gate.
class ActiveGameRoutes {
public:
    ActiveGameRoutes(Router& router, ClientGate& gate, TournamentWorld& tournaments, GameEngine& games,
                     const DevClock& clock);

    // What the active-game query answers the account now.
    [[nodiscard]] QJsonObject activeGame(const QString& accountId);

private:
    Reply active(const Call& call);

    ClientGate& m_gate;
    TournamentWorld& m_tournaments;
    GameEngine& m_games;
    const DevClock& m_clock;
};

} // namespace devservice
