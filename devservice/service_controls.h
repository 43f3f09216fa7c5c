#pragma once

#include "compatibility_routes.h"
#include "dev_router.h"
#include "reply_overrides.h"

namespace devservice {

// Controls of the service as a whole under /__dev/: health, the compatibility answer and refusals of the
// next requests to a path.
class ServiceControls {
public:
    ServiceControls(Router& router, CompatibilityMode& mode, ReplyOverrides& overrides);

private:
    Reply setCompatibility(const Call& call);
    Reply failNext(const Call& call);

    CompatibilityMode& m_mode;
    ReplyOverrides& m_overrides;
};

} // namespace devservice
