#pragma once

#include "account_store.h"
#include "auth_routes.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "mailbox.h"
#include "provider_store.h"
#include "session_store.h"

namespace devservice {

// Controls of accounts and sign-in under /__dev/: the mailbox, token expiry, account states, the Google
// stand-in and the clock.
class AccountControls {
public:
    AccountControls(Router& router, AccountStore& accounts, SessionStore& sessions, Mailbox& mailbox,
                    ProviderStore& providers, DevClock& clock, const AuthStats& stats);

    // Every access token of the account stops working now; returns how many did. -1: no such account.
    int expireAccessTokens(const QString& email);
    // False when there is no such account.
    bool setAccountStatus(const QString& email, AccountStatus status);

private:
    Reply mailboxMessages(const Call& call);
    Reply lastMailedCode(const Call& call);
    Reply setMailDelivery(const Call& call);
    Reply expireAccess(const Call& call);
    Reply setTokenLifetime(const Call& call);
    Reply changeAccountStatus(const Call& call);
    Reply stats(const Call& call);
    Reply denyNextGoogleAuthorization(const Call& call);
    Reply setGoogleIdentity(const Call& call);
    Reply advanceClock(const Call& call);

    AccountStore& m_accounts;
    SessionStore& m_sessions;
    Mailbox& m_mailbox;
    ProviderStore& m_providers;
    DevClock& m_clock;
    const AuthStats& m_stats;
};

} // namespace devservice
