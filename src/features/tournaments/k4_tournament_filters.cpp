/*
 * Tests a tournament against the filter choices as a chain in which the first failed test rejects
 * it; raw JSON records are prepared first and then take the same chain.
 */
#include "k4_tournament_filters.h"

namespace velmarisa {

bool K4TournamentFilters::active() const {
    const K4TournamentFilters defaults;
    return period != defaults.period || league != defaults.league || format != defaults.format ||
           availableOnly || minQuestions >= 1 || maxQuestions <= questionLimit - 1;
}

bool K4TournamentFilters::accepts(const QJsonObject& record, const QDateTime& now) const {
    LocalDates localDates;
    return accepts(PreparedTournament::from(record, localDates), Moment(now));
}

bool K4TournamentFilters::accepts(const PreparedTournament& tournament, const Moment& now) const {
    if (period != QLatin1String("all")) {
        if (!tournament.startMs)
            return false;
        if (period == QLatin1String("today")) {
            if (tournament.localStartDate != now.today)
                return false;
        } else if (period == QLatin1String("week")) {
            // Only the upper end is tested, so a tournament that has already started still passes;
            // one starting exactly 691,200,000 ms from now is rejected.
            if (*tournament.startMs >= now.nowMs + weekSeconds * 1000)
                return false;
        } else if (period == QLatin1String("month")) {
            if (*tournament.startMs >= now.nowMs + monthSeconds * 1000)
                return false;
        }
    }
    if (league == QLatin1String("open")) {
        if (!tournament.leagueCodes.isEmpty())
            return false;
    } else if (league != QLatin1String("all") && !tournament.leagueCodes.contains(league)) {
        return false;
    }
    if (format != QLatin1String("all") && !tournament.format.contains(format))
        return false;
    // Both bounds are included: 10 to 20 accepts 10 and 20, while a minimum above the maximum
    // accepts nothing.
    if (tournament.questionCount < minQuestions || tournament.questionCount > maxQuestions)
        return false;
    // Without a stated capacity the record passes; with 20 seats, 20 registrations reject it.
    if (availableOnly && tournament.capacity && tournament.registeredCount >= *tournament.capacity)
        return false;
    return true;
}

} // namespace velmarisa
