#pragma once

#include "dev_clock.h"
#include "dev_router.h"
#include "game_engine.h"
#include "tournament_world.h"

namespace devservice {

// Controls of the tournament world under /__dev/tournaments/: paging faults and starting a game now.
class TournamentControls {
public:
    TournamentControls(Router& router, TournamentWorld& tournaments, GameEngine& games,
                       const DevClock& clock);

    // The tournament's game starts now. False for an unknown or cancelled tournament.
    bool openTournamentGame(const QString& tournamentId);

private:
    Reply setCursorLoop(const Call& call);
    Reply openGame(const Call& call);

    TournamentWorld& m_tournaments;
    GameEngine& m_games;
    const DevClock& m_clock;
};

} // namespace devservice
