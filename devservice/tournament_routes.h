#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "player_profiles.h"
#include "tournament_wire.h"
#include "tournament_world.h"

namespace devservice {

// The tournament endpoints: catalogue (signed in or public), detail, lobby, materials, leagues, spectator
// access, and the enrol, leave and watch commands. Refusals come in the tournament error shape.
class TournamentRoutes {
public:
    TournamentRoutes(Router& router, ClientGate& gate, TournamentWorld& tournaments, AccountStore& accounts,
                     const PlayerProfileStore& profiles, const DevClock& clock);

private:
    Reply catalogue(const Call& call);
    Reply detail(const Call& call);
    Reply lobby(const Call& call);
    Reply spectatorAccess(const Call& call);
    Reply materials(const Call& call);
    Reply leagues(const Call& call);
    Reply enroll(const Call& call);
    Reply leave(const Call& call);
    Reply watch(const Call& call);

    // The signed-in player of a tournament request, or the refusal.
    std::optional<Viewer> viewer(const Call& call, Reply& refusal);
    // The viewer of a command, whose body is the literal "{}"; only the enrolment carries a time-stamp
    // "x-request-id".
    std::optional<Viewer> commander(const Call& call, bool enrolment, Reply& refusal);
    [[nodiscard]] QJsonObject spectatorAccessOf(const Tournament& tournament) const;

    ClientGate& m_gate;
    TournamentWorld& m_tournaments;
    AccountStore& m_accounts;
    const PlayerProfileStore& m_profiles;
    const DevClock& m_clock;
};

} // namespace devservice
