#pragma once

#include <QString>

namespace velmarisa {

// A random version-4 UUID in lower-case text form, from the system's secure random source: the
// "requestId" of commands that the service must not apply twice.
[[nodiscard]] QString newRequestId();

} // namespace velmarisa
