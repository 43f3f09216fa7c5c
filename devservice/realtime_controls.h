#pragma once

#include "dev_router.h"
#include "realtime_server.h"

namespace devservice {

// Controls of the realtime channel under /__dev/realtime/: faults to inject, sockets to break and events
// to publish.
class RealtimeControls {
public:
    RealtimeControls(Router& router, RealtimeServer& realtime);

private:
    Reply faults(const Call& call);
    Reply dropEvery(const Call& call);
    Reply delay(const Call& call);
    Reply skew(const Call& call);
    Reply pings(const Call& call);
    Reply nonJson(const Call& call);
    Reply calm(const Call& call);
    Reply drop(const Call& call);
    Reply publish(const Call& call);
    // The fault plan as it stands now, with `extra` keys added.
    [[nodiscard]] Reply plan(const QJsonObject& extra = {}) const;

    RealtimeServer& m_realtime;
};

} // namespace devservice
