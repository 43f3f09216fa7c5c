#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmarisa {

// Parses an ISO-8601 date-time such as "2025-03-05T15:30:00.123456Z", "2025-03-05 15:30+03:00" or
// "2025-03-05". Without a zone the time is local. Out-of-range fields (an offset beyond 14 hours, a year
// that is beyond six digits in UTC) or any other text give none.
[[nodiscard]] std::optional<QDateTime> parseIsoDateTime(const QString& text);
// The same instant as milliseconds since 1970, without making a QDateTime where the text carries its zone.
[[nodiscard]] std::optional<qint64> parseIsoDateTimeMsecs(const QString& text);

// Extended ISO-8601 with milliseconds: "2025-03-05T15:30:00.123Z" for UTC and fixed-offset values (shown
// in UTC), "2025-03-05T18:30:00.123" without a zone for local ones. QDateTime keeps milliseconds only, so
// the microsecond form never arises.
[[nodiscard]] QString formatIsoDateTime(const QDateTime& value);

namespace detail {
// The general reader behind parseIsoDateTime, which reads the forms the service writes on a quicker path;
// tests hold the two to agreement.
[[nodiscard]] std::optional<QDateTime> parseIsoDateTimeByPattern(const QString& text);
} // namespace detail

} // namespace velmarisa
