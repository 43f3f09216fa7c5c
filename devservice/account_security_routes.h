#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "code_challenges.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "mailbox.h"
#include "session_store.h"

namespace devservice {

// The signed-in player's security: password change, sessions on other devices, and the access settings
// (e-mail change, first password) confirmed with a mailed code.
class AccountSecurityRoutes {
public:
    AccountSecurityRoutes(Router& router, ClientGate& gate, AccountStore& accounts, SessionStore& sessions,
                          CodeChallengeStore& codes, Mailbox& mailbox, const DevClock& clock);

private:
    Reply changePassword(const Call& call);
    Reply sessions(const Call& call);
    Reply endSession(const Call& call);
    Reply accessSettings(const Call& call);
    Reply startAccessChange(const Call& call);
    Reply confirmAccessChange(const Call& call);

    ClientGate& m_gate;
    AccountStore& m_accounts;
    SessionStore& m_sessions;
    CodeChallengeStore& m_codes;
    Mailbox& m_mailbox;
    const DevClock& m_clock;
};

} // namespace devservice
