#pragma once

#include "dev_router.h"

namespace devservice {

enum class CompatibilityMode { normal, upgradeRequired, failing };

// GET /compatibility: whether this client version may still talk to the service.
class CompatibilityRoutes {
public:
    CompatibilityRoutes(Router& router, const CompatibilityMode& mode);

private:
    Reply compatibility(const Call& call);

    const CompatibilityMode& m_mode;
};

} // namespace devservice
