#pragma once

#include "account_store.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "league_book.h"

#include <optional>

namespace devservice {

// Controls of the leagues under /__dev/ratings/: the applications and their decisions, the age-league
// regime and the administrator's lock of a player's age league.
class RatingControls {
public:
    RatingControls(Router& router, LeagueBook& leagues, AccountStore& accounts, const DevClock& clock);

    enum class Decision { done, unknown, notPending };
    // Approving makes the player a member of the league.
    Decision decideApplication(const QString& id, bool approve);
    // False for an unknown account.
    bool setAgeLeagueLocked(const QString& accountId, bool locked);

private:
    Reply applications(const Call& call);
    Reply approve(const Call& call);
    Reply reject(const Call& call);
    Reply decide(const Call& call, bool approve);
    Reply ageLeagues(const Call& call);
    Reply lock(const Call& call);

    LeagueBook& m_leagues;
    AccountStore& m_accounts;
    const DevClock& m_clock;
};

} // namespace devservice
