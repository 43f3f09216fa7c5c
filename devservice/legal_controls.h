#pragma once

#include "account_store.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "legal_book.h"
#include "tournament_identity.h"

namespace devservice {

// Controls of the legal confirmations under /__dev/legal/: what the operator does (publish a new wording,
// switch confirmations on or off) and the record of every decision players made.
class LegalControls {
public:
    LegalControls(Router& router, LegalBook& legal, IdentityBook& identities, AccountStore& accounts,
                  const DevClock& clock);

private:
    Reply publish(const Call& call);
    Reply setEnabled(const Call& call);
    Reply setIdentityEnabled(const Call& call);
    Reply decisions(const Call& call);
    Reply identityDecisions(const Call& call);

    LegalBook& m_legal;
    IdentityBook& m_identities;
    AccountStore& m_accounts;
    const DevClock& m_clock;
};

} // namespace devservice
