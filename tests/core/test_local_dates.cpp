// Local dates of many instants under a zone with daylight saving: each must be the date that converting the
// instant on its own gives, whatever came before it, and also when the zone that marks the stretches
// disagrees with the C library's local time.
#include "time/local_dates.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

using namespace velmarisa;

namespace {

qint64 instant(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    Q_ASSERT(parsed.isValid());
    return parsed.toMSecsSinceEpoch();
}

} // namespace

class TestLocalDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Central European Time: UTC+1, and UTC+2 from 01:00 UTC on 30 March to 01:00 UTC on 26 October 2025.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QCOMPARE(
            QDateTime::fromMSecsSinceEpoch(instant("2025-07-01T00:00:00Z"), Qt::LocalTime).offsetFromUtc(),
            7200);
    }

    void dateOf_data() {
        QTest::addColumn<QString>("zone");         // the zone given to LocalDates; empty for the system's
        QTest::addColumn<QStringList>("instants"); // asked one after the other of one LocalDates
        QTest::addColumn<QStringList>("dates");    // the local date of each

        const QList<std::tuple<const char*, QStringList, QStringList>> sequences{
            {"into summer time",
             {"2025-03-29T22:30:00Z", "2025-03-30T00:59:59.999Z", "2025-03-30T01:00:00Z",
              "2025-03-30T22:30:00Z"},
             {"2025-03-29", "2025-03-30", "2025-03-30", "2025-03-31"}},
            {"into summer time, latest first",
             {"2025-03-30T22:30:00Z", "2025-03-30T22:00:00Z", "2025-03-29T22:30:00Z", "2025-03-29T23:00:00Z"},
             {"2025-03-31", "2025-03-31", "2025-03-29", "2025-03-30"}},
            {"out of summer time",
             {"2025-10-25T22:30:00Z", "2025-10-26T00:59:59.999Z", "2025-10-26T01:00:00Z",
              "2025-10-26T22:30:00Z", "2025-10-26T23:00:00Z"},
             {"2025-10-26", "2025-10-26", "2025-10-26", "2025-10-26", "2025-10-27"}},
            {"the hour before midnight, half a year apart",
             {"2025-01-15T22:30:00Z", "2025-07-15T22:30:00Z", "2025-01-15T23:30:00Z", "2025-07-15T21:59:59Z"},
             {"2025-01-15", "2025-07-16", "2025-01-16", "2025-07-15"}},
            {"a catalogue's weeks around a change",
             {"2025-03-20T23:30:00Z", "2025-03-27T22:30:00Z", "2025-04-03T22:30:00Z", "2025-04-10T21:30:00Z",
              "2025-03-20T22:30:00Z"},
             {"2025-03-21", "2025-03-27", "2025-04-04", "2025-04-10", "2025-03-20"}},
            {"before 1970",
             {"1969-12-31T23:30:00Z", "1969-12-31T22:59:59.999Z", "1960-06-01T23:00:00Z"},
             {"1970-01-01", "1969-12-31", "1960-06-02"}},
        };
        const QList<std::pair<const char*, QString>> zones{
            {"system zone", QString()},
            // These disagree with the C library somewhere in every sequence above.
            {"UTC given", QStringLiteral("UTC")},
            {"fixed +01:00 given", QStringLiteral("UTC+01:00")},
            {"Moscow given", QStringLiteral("Europe/Moscow")},
        };
        for (const auto& [name, instants, dates] : sequences) {
            for (const auto& [zoneName, zone] : zones)
                QTest::addRow("%s, %s", name, zoneName) << zone << instants << dates;
        }
    }
    void dateOf() {
        QFETCH(QString, zone);
        QFETCH(QStringList, instants);
        QFETCH(QStringList, dates);

        LocalDates localDates(zone.isEmpty() ? std::nullopt : std::optional(QTimeZone(zone.toLatin1())));
        for (qsizetype i = 0; i < instants.size(); ++i) {
            const qint64 msecs = instant(instants[i]);
            const QDate date = localDates.dateOf(msecs);
            QCOMPARE(date.toString(Qt::ISODate), dates[i]);
            QCOMPARE(date, QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).date());
        }
    }
};

QTEST_GUILESS_MAIN(TestLocalDates)
#include "test_local_dates.moc"
