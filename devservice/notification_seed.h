#pragma once

#include "account_store.h"
#include "demo_world.h"
#include "notification_store.h"
#include "rating_world.h"
#include "session_store.h"
#include "tournament_world.h"

#include <QDateTime>

namespace devservice {

struct NotificationSeedStores {
    NotificationStore& notifications;
    AccountStore& accounts;
    SessionStore& sessions;
    const RatingWorld& ratings;
    TournamentWorld& tournaments;
};

// Gives every demo account with filed results a few notifications of each kind, some already read, so the
// demo inbox is not empty. Runs after the results are filed.
void seedNotifications(const DemoWorld& world, const QDateTime& now, NotificationSeedStores stores);

} // namespace devservice
