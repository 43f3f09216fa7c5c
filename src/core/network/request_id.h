#pragma once

#include <QString>

namespace velmarisa {

class Clock;

// A random version-4 UUID in lower-case text form, from the system's secure random source: the
// "requestId" of commands that the service must not apply twice.
[[nodiscard]] QString newRequestId();

// The clock's microseconds since 1970, but never a value handed out before in this process: when the clock
// has not moved past the last one, the last one + 1. Time-stamp request ids are made from it, so two
// commands sent within one tick of the clock (or after it steps back) still carry different ids.
[[nodiscard]] qint64 uniqueTimestampMicros(const Clock& clock);

} // namespace velmarisa
