#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "player_profiles.h"
#include "tournament_wire.h"
#include "tournament_world.h"

namespace devservice {

// The tournament endpoints: catalogue (signed in or public), detail, lobby, materials, spectator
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
    Reply enroll(const Call& call);
    Reply leave(const Call& call);
    Reply watch(const Call& call);

    // The signed-in player of a tournament request, or the refusal.
    std::optional<Viewer> viewer(const Call& call, Reply& refusal);
    // Who asks about which tournament of the path.
    struct Target {
        Viewer viewer;
        Tournament& tournament;
    };
    // A read of the tournament the path names, which takes no query; or the refusal.
    std::optional<Target> readTarget(const Call& call, Reply& refusal);
    // A command on the tournament the path names, whose body is the literal "{}"; only the enrolment
    // carries a time-stamp "x-request-id". None with the refusal otherwise.
    std::optional<Target> commandTarget(const Call& call, bool enrolment, Reply& refusal);
    // The tournament the path names, or none with the refusal.
    Tournament* pathTournament(const Call& call, Reply& refusal);
    [[nodiscard]] QJsonObject spectatorAccessOf(const Tournament& tournament) const;

    ClientGate& m_gate;
    TournamentWorld& m_tournaments;
    AccountStore& m_accounts;
    const PlayerProfileStore& m_profiles;
    const DevClock& m_clock;
};

} // namespace devservice
