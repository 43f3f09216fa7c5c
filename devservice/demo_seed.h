#pragma once

#include "account_store.h"
#include "demo_world.h"
#include "family_store.h"
#include "player_profiles.h"
#include "provider_store.h"
#include "session_store.h"
#include "tournament_world.h"

#include <QDateTime>

namespace devservice {

// The stores that the demo world fills.
struct DemoStores {
    AccountStore& accounts;
    SessionStore& sessions;
    PlayerProfileStore& profiles;
    ProviderStore& providers;
    TournamentWorld& tournaments;
    FamilyStore& families;
};

// Puts the demo world into the stores as it stands at `now`. `world` must outlive the tournament world,
// whose schedule keeps drawing on it.
void seedDemoWorld(const DemoWorld& world, const QDateTime& now, DemoStores stores);

} // namespace devservice
