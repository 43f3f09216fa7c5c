#pragma once

#include "dev_router.h"

#include <initializer_list>
#include <optional>

namespace devservice {

// Refuses query keys the endpoint does not know, so a client typo shows up as a 400.
[[nodiscard]] std::optional<Reply> unknownQuery(const Call& call, std::initializer_list<QString> allowed);

} // namespace devservice
