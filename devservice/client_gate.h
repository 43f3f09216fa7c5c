#pragma once

#include "account_store.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "guest_book.h"
#include "session_store.h"

#include <optional>

namespace devservice {

// The signed-in player, or the guest, behind a bearer token.
struct Caller {
    Account* account = nullptr;
    Session* session = nullptr; // none for a guest
    const Guest* guest = nullptr;
};

// What every player request passes before its endpoint looks at it: the headers a client always sends and,
// on authenticated endpoints, the bearer token and the standing of its account.
class ClientGate {
public:
    ClientGate(AccountStore& accounts, SessionStore& sessions, const GuestBook& guests, const DevClock& clock)
        : m_accounts(accounts), m_sessions(sessions), m_guests(guests), m_clock(clock) {}

    // The refusal of wrong client headers; `bearer` tells whether the endpoint is authenticated.
    [[nodiscard]] std::optional<Reply> checkHeaders(const Call& call, bool bearer) const;
    // The caller of an authenticated request (its client headers checked first), or the refusal to send
    // instead. An expired access token is accepted only where ending a session must still work.
    std::optional<Caller> authenticate(const Call& call, Reply& refusal, bool acceptExpired = false);
    // The same, refusing in the error shape of the player endpoints beyond sign-in.
    std::optional<Caller> authenticateAsProblem(const Call& call, Reply& refusal);
    // On the few endpoints a guest plays through (lobby, active game, game runtime): a player, or a guest
    // whose token has not expired; given a tournament, a guest of another one is refused.
    std::optional<Caller> authenticatePlayerOrGuest(const Call& call, Reply& refusal,
                                                    const QString& tournamentId = {});
    // A guest only, refused in the error shape of the player endpoints; the same tournament rule.
    std::optional<Caller> authenticateGuest(const Call& call, Reply& refusal, const QString& tournamentId);
    // The refusal of a sign-in for an account that is not active.
    [[nodiscard]] static std::optional<Reply> signInRefusal(const Account& account);

private:
    AccountStore& m_accounts;
    SessionStore& m_sessions;
    const GuestBook& m_guests;
    const DevClock& m_clock;
};

} // namespace devservice
