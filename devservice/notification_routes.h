#pragma once

#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "notification_feed.h"
#include "notification_store.h"

namespace devservice {

// The player's inbox, page by page, marking read, and the choice of categories and channels.
class NotificationRoutes {
public:
    static constexpr int kDefaultPageSize = 20;
    static constexpr int kMaxPageSize = 100;

    NotificationRoutes(Router& router, ClientGate& gate, NotificationStore& store, NotificationFeed& feed,
                       const DevClock& clock);

private:
    Reply inbox(const Call& call);
    Reply read(const Call& call);
    Reply readAll(const Call& call);
    Reply preferences(const Call& call);
    Reply setPreference(const Call& call);

    ClientGate& m_gate;
    NotificationStore& m_store;
    NotificationFeed& m_feed;
    const DevClock& m_clock;
};

} // namespace devservice
