#pragma once

#include "account_store.h"
#include "dev_router.h"
#include "family_links.h"

namespace devservice {

// Controls of the families under /__dev/family/: who looks after whom.
class FamilyControls {
public:
    FamilyControls(Router& router, FamilyLinks& families, AccountStore& accounts);

private:
    Reply link(const Call& call);

    FamilyLinks& m_families;
    AccountStore& m_accounts;
};

} // namespace devservice
