#pragma once

#include "account_store.h"
#include "demo_world.h"
#include "league_book.h"
#include "player_profiles.h"
#include "rating_world.h"

#include <QDateTime>

namespace devservice {

// How many rivals the tables hold besides the demo accounts.
inline constexpr int kSeededRivals = 10'000;

struct RatingSeedStores {
    RatingWorld& ratings;
    LeagueBook& leagues;
    AccountStore& accounts;
    const PlayerProfileStore& profiles;
};

// Fills the tables with the seeded rivals (the same ones on every start) and gives every demo account with
// a profile two years of finished tournaments, its league memberships and applications.
void seedRatings(const DemoWorld& world, const QDateTime& now, RatingSeedStores stores);

// A city for someone the service knows only by id (a bot), the same one each time.
[[nodiscard]] QString rivalCityFor(const QString& accountId);

} // namespace devservice
