#include "local_dates.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace velmarisa {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;
// Half the longest stretch. Where the C library and the system time zone disagree about a transition, the
// check at a stretch's ends sees it, unless the C library has two transitions that cancel out within it;
// short stretches keep that out of reach.
constexpr qint64 reach = 7 * msecsPerDay;

QDate dateAt(qint64 msecsSinceEpoch, int offsetSeconds) {
    constexpr qint64 unixEpochJulianDay = 2'440'588;
    const qint64 local = msecsSinceEpoch + qint64(offsetSeconds) * 1000;
    // Days since 1970 rounded down, also before it.
    const qint64 days = local >= 0 ? local / msecsPerDay : -((-local - 1) / msecsPerDay) - 1;
    return QDate::fromJulianDay(unixEpochJulianDay + days);
}

int libraryOffsetAt(qint64 msecsSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime).offsetFromUtc();
}

} // namespace

QDate LocalDates::dateOf(qint64 msecsSinceEpoch) {
    for (const Stretch& stretch : std::as_const(m_stretches)) {
        if (msecsSinceEpoch >= stretch.from && msecsSinceEpoch < stretch.until)
            return dateAt(msecsSinceEpoch, stretch.offsetSeconds);
    }
    if (!m_exact && std::exchange(m_asked, true)) {
        if (const std::optional<Stretch> stretch = stretchAround(msecsSinceEpoch)) {
            m_stretches.append(*stretch);
            return dateAt(msecsSinceEpoch, stretch->offsetSeconds);
        }
    }
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime).date();
}

std::optional<LocalDates::Stretch> LocalDates::stretchAround(qint64 msecsSinceEpoch) {
    if (!m_zone)
        m_zone = QTimeZone::systemTimeZone();
    if (!m_zone->isValid()) {
        m_exact = true;
        return std::nullopt;
    }
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
    Stretch stretch{msecsSinceEpoch - reach, msecsSinceEpoch + reach, m_zone->offsetFromUtc(at)};
    if (m_zone->hasTransitions()) {
        // "Before" and "after" are strict: the previous transition is found from the next millisecond.
        if (const QTimeZone::OffsetData previous = m_zone->previousTransition(at.addMSecs(1));
            previous.atUtc.isValid())
            stretch.from = std::max(stretch.from, previous.atUtc.toMSecsSinceEpoch());
        if (const QTimeZone::OffsetData next = m_zone->nextTransition(at); next.atUtc.isValid())
            stretch.until = std::min(stretch.until, next.atUtc.toMSecsSinceEpoch());
    }
    if (libraryOffsetAt(stretch.from) != stretch.offsetSeconds ||
        libraryOffsetAt(stretch.until - 1) != stretch.offsetSeconds) {
        m_exact = true;
        return std::nullopt;
    }
    return stretch;
}

} // namespace velmarisa
