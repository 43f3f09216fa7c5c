#pragma once

#include "account_store.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "player_profiles.h"

namespace devservice {

// Controls of the players' profiles under /__dev/profile/: what an administrator or a guardian decides and
// the player cannot, so that the demo and the tests reach the locked birth date and the under-age photo
// rules.
class ProfileControls {
public:
    ProfileControls(Router& router, PlayerProfileStore& profiles, AccountStore& accounts,
                    const DevClock& clock);

private:
    Reply birthDate(const Call& call);
    Reply photoPermission(const Call& call);
    // The account the control body names by "email" or "accountId", or the refusal in `refusal`.
    const Account* account(const QJsonObject& body, Reply& refusal) const;

    PlayerProfileStore& m_profiles;
    AccountStore& m_accounts;
    const DevClock& m_clock;
};

} // namespace devservice
