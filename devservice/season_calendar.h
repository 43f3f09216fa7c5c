#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace devservice {

struct Season {
    QString id;
    QString name;
    QDateTime startsAt;
    QDateTime endsAt; // exclusive
    QString state;    // ACTIVE, CLOSED, ARCHIVED, PLANNED

    [[nodiscard]] bool contains(const QDateTime& time) const { return startsAt <= time && time < endsAt; }
};

// The seasons as they stand on a date: a season per calendar quarter ("2026-q4") from two years back to
// the next quarter, which is being planned, and the year's own season ("year-2026") beside the current
// quarter. Ids follow the calendar, so the same date always gives the same seasons.
class SeasonCalendar {
public:
    explicit SeasonCalendar(const QDate& today);

    [[nodiscard]] const QList<Season>& seasons() const { return m_seasons; }
    [[nodiscard]] const Season* byId(const QString& id) const;
    // The quarter a moment belongs to; a result is filed under it.
    [[nodiscard]] QString quarterOf(const QDateTime& time) const;
    // Every season that counts a result finished at `time` (its quarter, and the year's when listed).
    [[nodiscard]] QStringList countingAt(const QDateTime& time) const;
    [[nodiscard]] QStringList activeIds() const;

private:
    QList<Season> m_seasons;
};

} // namespace devservice
