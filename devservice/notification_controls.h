#pragma once

#include "account_store.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "notification_feed.h"
#include "notification_store.h"

namespace devservice {

// Controls of the inboxes under /__dev/notifications: send any notification by hand, and read an inbox.
class NotificationControls {
public:
    NotificationControls(Router& router, NotificationStore& store, NotificationFeed& feed,
                         AccountStore& accounts, const DevClock& clock);

private:
    Reply publish(const Call& call);
    Reply inbox(const Call& call);

    NotificationStore& m_store;
    NotificationFeed& m_feed;
    AccountStore& m_accounts;
    const DevClock& m_clock;
};

} // namespace devservice
