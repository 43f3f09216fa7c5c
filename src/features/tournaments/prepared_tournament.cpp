/*
 * Turns the catalogue's JSON records into flat values that can be compared without reading the
 * JSON again. prepareTournaments walks the "tournaments" array and hands each object to
 * PreparedTournament::from, along with one LocalDates shared by the whole pass. Elements that are
 * not objects are skipped, so the result can be shorter than the array.
 */
#include "prepared_tournament.h"

#include "format/lower_case.h"
#include "time/iso_date_time.h"
#include "json/readers.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace velmarisa {

namespace {

bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// A JSON number truncated toward zero; anything else is none. Counts on a record are numbers, and a text
// where a number belongs is treated like a missing value rather than guessed at.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    constexpr double limit = 9.0e15;
    // Clamped before the cast, because converting a double outside the qint64 range is undefined
    // behaviour: 1e300 becomes 9000000000000000, while -2.7 has already become -2.
    return static_cast<qint64>(std::clamp(number, -limit, limit));
}

} // namespace

PreparedTournament PreparedTournament::from(const QJsonObject& record, LocalDates& localDates) {
    PreparedTournament prepared;
    prepared.record = record;
    const QJsonValue title = record.value(QLatin1String("title"));
    if (!absent(title))
        prepared.searchTitle = lowerCase(json::textForm(title));
    prepared.status = record.value(QLatin1String("status")).toString();
    prepared.registrationStatus = record.value(QLatin1String("registrationStatus")).toString();
    if (const auto startMs = parseIsoDateTimeMsecs(record.value(QLatin1String("startAt")).toString())) {
        // Both start values are set together, so a record without startMs also keeps a null
        // localStartDate.
        prepared.startMs = startMs;
        prepared.localStartDate = localDates.dateOf(*startMs);
    }
    const QJsonArray leagueCodes = record.value(QLatin1String("allowedLeagueCodes")).toArray();
    prepared.leagueCodes.reserve(leagueCodes.size());
    for (const QJsonValue code : leagueCodes) {
        if (code.isString())
            prepared.leagueCodes.append(code.toString());
    }
    // The fallback is taken for a missing or null "format" alone; an empty text counts as present
    // and hides "gameModeLabel".
    QJsonValue format = record.value(QLatin1String("format"));
    if (absent(format))
        format = record.value(QLatin1String("gameModeLabel"));
    if (!absent(format))
        prepared.format = lowerCase(json::textForm(format));
    prepared.questionCount = wholeNumber(record.value(QLatin1String("questionCount"))).value_or(0);
    // Stays optional where the two counts fall back to 0, so an unknown capacity can be told from
    // a capacity of zero.
    prepared.capacity = wholeNumber(record.value(QLatin1String("capacity")));
    prepared.registeredCount = wholeNumber(record.value(QLatin1String("registeredCount"))).value_or(0);
    return prepared;
}

QList<PreparedTournament> prepareTournaments(const QJsonObject& catalogue) {
    QList<PreparedTournament> prepared;
    const QJsonArray tournaments = catalogue.value(QLatin1String("tournaments")).toArray();
    prepared.reserve(tournaments.size());
    LocalDates localDates;
    for (const QJsonValue tournament : tournaments) {
        if (tournament.isObject())
            prepared.append(PreparedTournament::from(tournament.toObject(), localDates));
    }
    return prepared;
}

} // namespace velmarisa
