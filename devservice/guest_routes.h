#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "game_engine.h"
#include "guest_book.h"
#include "tournament_world.h"

namespace devservice {

// Guest play under /v1/guest/: a guest session tied to one tournament open to guests, its renewal by the
// recovery secret, the guest's enrolment (with the tournament's promo code when it has one) and the guest's
// result. The lobby, the active game and the game runtime take guest tokens through the client gate.
class GuestRoutes {
public:
    GuestRoutes(Router& router, ClientGate& gate, GuestBook& guests, AccountStore& accounts,
                TournamentWorld& tournaments, GameEngine& games, const DevClock& clock);

private:
    Reply createSession(const Call& call);
    Reply recover(const Call& call);
    Reply enroll(const Call& call);
    Reply result(const Call& call);
    // The refusal of a command without the client's timestamp request id, or of wrong client headers.
    [[nodiscard]] std::optional<Reply> commandRefusal(const Call& call) const;
    [[nodiscard]] QJsonObject grantOf(const Guest& guest);

    ClientGate& m_gate;
    GuestBook& m_guests;
    AccountStore& m_accounts;
    TournamentWorld& m_tournaments;
    GameEngine& m_games;
    const DevClock& m_clock;
};

} // namespace devservice
