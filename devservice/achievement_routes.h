/*
 * Serves one route through a handler bound to `this`, so the object must stay alive and in place
 * while the router takes calls.
 */
#pragma once

#include "client_gate.h"
#include "dev_router.h"
#include "rating_world.h"

namespace devservice {

// The player's awards: GET /v1/player/gamification?filter=ALL|EARNED|AVAILABLE.
class AchievementRoutes {
public:
    AchievementRoutes(Router& router, ClientGate& gate, const RatingWorld& ratings);

private:
    Reply gamification(const Call& call);

    ClientGate& m_gate;
    const RatingWorld& m_ratings;
};

} // namespace devservice
