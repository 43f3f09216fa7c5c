#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "code_challenges.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "mailbox.h"
#include "session_store.h"

namespace devservice {

// What the sign-in endpoints count for the controls.
struct AuthStats {
    int refreshRequests = 0; // refused ones included
};

// E-mail sign-in, registration, recovery, token refresh and sign-out under /v1/auth/.
class AuthRoutes {
public:
    AuthRoutes(Router& router, ClientGate& gate, AccountStore& accounts, SessionStore& sessions,
               CodeChallengeStore& codes, Mailbox& mailbox, const DevClock& clock, AuthStats& stats);

private:
    Reply login(const Call& call);
    Reply registration(const Call& call);
    Reply verify(const Call& call);
    Reply recovery(const Call& call);
    Reply resetPassword(const Call& call);
    Reply refresh(const Call& call);
    Reply logout(const Call& call);
    Reply logoutAll(const Call& call);
    // Opens a session and answers with the token pair, unless the account may not sign in.
    Reply signIn(const Account& account, const Device& device);

    ClientGate& m_gate;
    AccountStore& m_accounts;
    SessionStore& m_sessions;
    CodeChallengeStore& m_codes;
    Mailbox& m_mailbox;
    const DevClock& m_clock;
    AuthStats& m_stats;
};

} // namespace devservice
