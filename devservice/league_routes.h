#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "league_book.h"
#include "player_profiles.h"
#include "rating_world.h"

namespace devservice {

// The league endpoints: the catalogue of standard, special and age leagues (the tournament catalogue's
// league filter reads its codes and names too), applications to special leagues and their withdrawal, and
// the age leagues with the player's choice of one.
class LeagueRoutes {
public:
    LeagueRoutes(Router& router, ClientGate& gate, RatingWorld& ratings, LeagueBook& leagues,
                 PlayerProfileStore& profiles, const DevClock& clock);

    static constexpr int kMessageLimit = 1000;

private:
    Reply catalogue(const Call& call);
    Reply apply(const Call& call);
    Reply withdraw(const Call& call);
    Reply ageLeagueList(const Call& call);
    Reply selectAgeLeague(const Call& call);

    [[nodiscard]] QDateTime specialMemberSince(const Account& account, const QString& leagueCode) const;
    [[nodiscard]] int leagueTotal(const QString& accountId, const QString& leagueCode) const;

    ClientGate& m_gate;
    RatingWorld& m_ratings;
    LeagueBook& m_leagues;
    PlayerProfileStore& m_profiles;
    const DevClock& m_clock;
};

} // namespace devservice
