#pragma once

#include "account_store.h"
#include "dev_router.h"
#include "support_desk.h"

namespace devservice {

// Controls of support under /__dev/: what players sent, for the demo and the tests to read.
class SupportControls {
public:
    SupportControls(Router& router, const SupportDesk& desk, AccountStore& accounts);

private:
    Reply feedback(const Call& call);
    Reply deletions(const Call& call);

    const SupportDesk& m_desk;
    AccountStore& m_accounts;
};

} // namespace devservice
