#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmarisa {

// Parses an ISO-8601 date-time such as "2025-03-05T15:30:00.123456Z", "2025-03-05 15:30+03:00" or
// "2025-03-05". Without a zone the time is local. Out-of-range fields or any other text give none.
[[nodiscard]] std::optional<QDateTime> parseIsoDateTime(const QString& text);

} // namespace velmarisa
