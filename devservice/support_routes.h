#pragma once

#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "support_desk.h"

namespace devservice {

// The player's messages to support and the request to delete the account; a repeated idempotency key is
// answered as the first time and records nothing new.
class SupportRoutes {
public:
    static constexpr int kMessageMaxLength = 4000;

    SupportRoutes(Router& router, ClientGate& gate, SupportDesk& desk, const DevClock& clock);

private:
    Reply feedback(const Call& call);
    Reply deletionRequest(const Call& call);

    ClientGate& m_gate;
    SupportDesk& m_desk;
    const DevClock& m_clock;
};

} // namespace devservice
