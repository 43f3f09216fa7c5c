#pragma once

#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "league_book.h"
#include "player_profiles.h"
#include "rating_world.h"

namespace devservice {

// The rating endpoints: the player's summary over every scope, the history of finished tournaments and the
// detail of one result, the leaderboards of every scope, and the seasons.
class RatingRoutes {
public:
    RatingRoutes(Router& router, ClientGate& gate, RatingWorld& ratings, const LeagueBook& leagues,
                 const PlayerProfileStore& profiles);

    // At most this many rows head a leaderboard.
    static constexpr int kTopRows = 100;
    // Rows shown on each side of a player who stands below the top.
    static constexpr int kAroundRows = 5;

private:
    Reply summary(const Call& call);
    Reply history(const Call& call);
    Reply historyDetail(const Call& call);
    Reply leaderboard(const Call& call);
    Reply seasons(const Call& call);

    // The table of a scope; none with the refusal for an unknown scope.
    std::optional<QList<RankedRow>> table(const QString& scopeType, const QString& scopeKey, Reply& refusal);
    [[nodiscard]] QJsonObject leaderboardItem(const RankedRow& row) const;

    ClientGate& m_gate;
    RatingWorld& m_ratings;
    const LeagueBook& m_leagues;
    const PlayerProfileStore& m_profiles;
};

} // namespace devservice
