#pragma once

#include "client_gate.h"
#include "dev_router.h"
#include "game_engine.h"
#include "tournament_world.h"

namespace devservice {

// The game screen's authoritative state, its question pictures and the final result of a tournament's game.
class GameRuntimeRoutes {
public:
    GameRuntimeRoutes(Router& router, ClientGate& gate, GameEngine& games, TournamentWorld& tournaments);

private:
    Reply sessionState(const Call& call);
    Reply media(const Call& call);
    Reply result(const Call& call);

    ClientGate& m_gate;
    GameEngine& m_games;
    TournamentWorld& m_tournaments;
};

} // namespace devservice
