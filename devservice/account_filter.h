#pragma once

#include "account_store.h"
#include "dev_router.h"

#include <optional>

namespace devservice {

// The account that a control's ?email= names: an empty id without the parameter (every account), none with
// the 404 in `refusal` for an address nobody has.
[[nodiscard]] std::optional<QString> accountFilter(const Call& call, AccountStore& accounts, Reply& refusal);

} // namespace devservice
