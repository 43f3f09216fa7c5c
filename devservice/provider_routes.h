#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "provider_store.h"
#include "session_store.h"

namespace devservice {

// External provider sign-in: the challenge, the sign-in with an identity token, the Google desktop exchange,
// and the stand-in of Google's authorisation page that development builds open in the browser.
class ProviderRoutes {
public:
    ProviderRoutes(Router& router, ClientGate& gate, ProviderStore& providers, AccountStore& accounts,
                   SessionStore& sessions, const DevClock& clock);

private:
    Reply openChallenge(const Call& call);
    Reply googleExchange(const Call& call);
    Reply providerLogin(const Call& call);
    Reply googleAuthorize(const Call& call);

    ClientGate& m_gate;
    ProviderStore& m_providers;
    AccountStore& m_accounts;
    SessionStore& m_sessions;
    const DevClock& m_clock;
};

} // namespace devservice
