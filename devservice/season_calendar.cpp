/*
 * Builds a fixed list of seasons around one date and answers lookups from it. The constructor
 * numbers quarters consecutively, so stepping across a year boundary is plain arithmetic, and
 * gives each season its state by its distance from the current quarter. States are not recomputed
 * later: a calendar kept past the end of the quarter still describes the day it was built for.
 * Boundaries and lookups are in UTC.
 */
#include "season_calendar.h"

namespace devservice {

namespace {

constexpr int kPastQuarters = 8;

QDateTime quarterStart(int year, int quarter) {
    // Quarters count from 1: quarter 4 starts in month 3 * 3 + 1 = 10.
    return QDateTime(QDate(year, 3 * (quarter - 1) + 1, 1), QTime(0, 0), Qt::UTC);
}

QString quarterId(int year, int quarter) {
    return QStringLiteral("%1-q%2").arg(year).arg(quarter);
}

QString quarterName(int year, int quarter) {
    static const char* const names[] = {"Зимне-весенний сезон", "Весенне-летний сезон", "Летне-осенний сезон",
                                        "Осенне-зимний сезон"};
    // `quarter` must be 1 to 4, as it indexes the array unchecked.
    return QString::fromUtf8(names[quarter - 1]) + QLatin1Char(' ') + QString::number(year);
}

} // namespace

SeasonCalendar::SeasonCalendar(const QDate& today) {
    // November 2026 gives 2026 * 4 + 3 = 8107; dividing by 4 returns the year 2026, and the
    // remainder 3 plus 1 the quarter.
    const int currentIndex = today.year() * 4 + (today.month() - 1) / 3;
    for (int index = currentIndex + 1; index >= currentIndex - kPastQuarters; --index) {
        const int year = index / 4;
        const int quarter = index % 4 + 1;
        const int next = index + 1;
        QString state = QStringLiteral("ARCHIVED");
        if (index > currentIndex)
            state = QStringLiteral("PLANNED");
        else if (index == currentIndex)
            state = QStringLiteral("ACTIVE");
        else if (index == currentIndex - 1)
            state = QStringLiteral("CLOSED");
        // The end is the next quarter's start: after 8107 comes 8108, which is 2027, quarter 1.
        m_seasons.append({quarterId(year, quarter), quarterName(year, quarter), quarterStart(year, quarter),
                          quarterStart(next / 4, next % 4 + 1), state});
        if (index == currentIndex)
            m_seasons.append({QStringLiteral("year-%1").arg(year),
                              QStringLiteral("Годовой зачёт %1").arg(year), quarterStart(year, 1),
                              quarterStart(year + 1, 1), QStringLiteral("ACTIVE")});
    }
}

const Season* SeasonCalendar::byId(const QString& id) const {
    for (const Season& season : m_seasons) {
        // The pointer leads into m_seasons, so it must not outlive the calendar.
        if (season.id == id)
            return &season;
    }
    return nullptr;
}

QString SeasonCalendar::quarterOf(const QDateTime& time) const {
    const QDate date = time.toUTC().date();
    return quarterId(date.year(), (date.month() - 1) / 3 + 1);
}

QStringList SeasonCalendar::countingAt(const QDateTime& time) const {
    QStringList ids;
    for (const Season& season : m_seasons) {
        // Only the current year has a year season, so a moment in an earlier year yields at most
        // its quarter.
        if (season.state != QLatin1String("PLANNED") && season.contains(time))
            ids.append(season.id);
    }
    return ids;
}

QStringList SeasonCalendar::activeIds() const {
    QStringList ids;
    for (const Season& season : m_seasons) {
        if (season.state == QLatin1String("ACTIVE"))
            ids.append(season.id);
    }
    return ids;
}

} // namespace devservice
