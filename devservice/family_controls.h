#pragma once

#include "account_store.h"
#include "dev_router.h"
#include "family_store.h"

namespace devservice {

// Controls of the families under /__dev/family/: who looks after whom.
class FamilyControls {
public:
    FamilyControls(Router& router, FamilyStore& families, AccountStore& accounts);

private:
    Reply link(const Call& call);

    FamilyStore& m_families;
    AccountStore& m_accounts;
};

} // namespace devservice
