#pragma once

#include <QDate>
#include <QList>
#include <QTimeZone>

#include <optional>

namespace velmarisa {

// The local calendar dates of many instants, as QDateTime::toLocalTime gives them, for one pass over a
// list (a catalogue load). Each local conversion asks the C library, which looks at the system's zone file
// every time; instead the offset is taken once per stretch of at most two weeks without a transition of the
// system time zone, and the stretch is used only when the C library gives the same offset at both of its
// ends. Once the two disagree, every instant is converted on its own. So is the first one asked: a stretch
// costs two conversions and the zone's lookups, and pays off only when more instants follow.
class LocalDates {
public:
    // The zone whose transitions bound the stretches: the system time zone, made on first use, unless a
    // test gives another.
    explicit LocalDates(std::optional<QTimeZone> zone = std::nullopt) : m_zone(std::move(zone)) {}

    [[nodiscard]] QDate dateOf(qint64 msecsSinceEpoch);

private:
    // Instants from `from` up to, not including, `until` are offsetSeconds ahead of UTC.
    struct Stretch {
        qint64 from;
        qint64 until;
        int offsetSeconds;
    };
    [[nodiscard]] std::optional<Stretch> stretchAround(qint64 msecsSinceEpoch);

    std::optional<QTimeZone> m_zone;
    QList<Stretch> m_stretches;
    bool m_exact = false;
    bool m_asked = false;
};

} // namespace velmarisa
