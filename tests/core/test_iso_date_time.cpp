// ISO-8601 date-times: the quick reading of the forms the service writes must give exactly what the general
// pattern gives, and everything else must reach the pattern.
#include "time/iso_date_time.h"

#include <QTimeZone>
#include <QtTest>

#include <ctime>

using namespace velmarisa;

namespace {

// The expected values serve only for their validity and their instant. The kind of zone they carry
// is not compared, so any zone object that means UTC would do here.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// The date and time are the clock reading at that offset, not UTC: 15:30 with 3 * 3600 seconds is
// the instant 12:30 UTC.
QDateTime offset(int seconds, int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone(seconds));
}

// Resolved in the process's time zone, so the result depends on initTestCase having set TZ first.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

// Each text goes through three functions: the general pattern, the reader under test and its
// milliseconds variant. All three must agree on whether the text is accepted and, if so, on the
// instant.
class TestIsoDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Texts without a zone are local: a zone with daylight saving makes them differ from UTC.
        qputenv("TZ", "Europe/Berlin");
        // The C library keeps its zone data until told to look again, so TZ takes effect for local
        // times with this call. Qt Test runs initTestCase before it builds the rows, which lets
        // local() use the new zone.
        tzset();
    }

    void reads_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: the text is refused

        // The forms the service writes.
        QTest::newRow("milliseconds, Z") << "2025-03-05T12:00:00.000Z" << utc(2025, 3, 5, 12, 0);
        QTest::newRow("whole seconds") << "2025-03-05T12:34:56Z" << utc(2025, 3, 5, 12, 34, 56);
        QTest::newRow("no seconds") << "2025-03-05T12:34Z" << utc(2025, 3, 5, 12, 34);
        QTest::newRow("lower-case t and z") << "2025-03-05t12:34:56z" << utc(2025, 3, 5, 12, 34, 56);
        QTest::newRow("space separator") << "2025-03-05 12:34:56Z" << utc(2025, 3, 5, 12, 34, 56);
        // The digits are a decimal fraction of a second, so 5 means five tenths, or 500 ms, and
        // not 5 ms.
        QTest::newRow("comma before the fraction")
            << "2025-03-05T12:00:00,5Z" << utc(2025, 3, 5, 12, 0, 0, 500);
        QTest::newRow("positive offset")
            << "2025-03-05T15:30:00+03:00" << offset(3 * 3600, 2025, 3, 5, 15, 30);
        // The sign covers the minutes as well as the hours: -(18000 + 1800) is -19800 seconds,
        // which makes 06:30 the instant 12:00 UTC. Applying it to the hours alone would give
        // -16200.
        QTest::newRow("negative half-hour offset")
            << "2025-03-05T06:30:00-05:30" << offset(-(5 * 3600 + 1800), 2025, 3, 5, 6, 30);
        QTest::newRow("zero offset") << "2025-03-05T12:00:00+00:00" << offset(0, 2025, 3, 5, 12, 0);
        QTest::newRow("negative zero offset") << "2025-03-05T12:00:00-00:00" << offset(0, 2025, 3, 5, 12, 0);
        // Fourteen hours is the widest offset accepted on either side. One minute more, +14:01, is
        // among the refused rows.
        QTest::newRow("offset of fourteen hours")
            << "2025-03-05T12:00:00+14:00" << offset(14 * 3600, 2025, 3, 5, 12, 0);
        QTest::newRow("offset of minus fourteen hours")
            << "2025-03-05T12:00:00-14:00" << offset(-14 * 3600, 2025, 3, 5, 12, 0);
        QTest::newRow("leap day") << "2024-02-29T23:59:59.999Z" << utc(2024, 2, 29, 23, 59, 59, 999);
        // 2000 is a leap year because it divides by 400, while 1900, refused below, divides only
        // by 100.
        QTest::newRow("leap day of a century divisible by 400")
            << "2000-02-29T00:00:00Z" << utc(2000, 2, 29, 0, 0);
        QTest::newRow("last millisecond of 9999")
            << "9999-12-31T23:59:59.999Z" << utc(9999, 12, 31, 23, 59, 59, 999);
        // The lowest year accepted in four digits; year 0 is refused below.
        QTest::newRow("year one") << "0001-01-01T00:00:00Z" << utc(1, 1, 1, 0, 0);

        // Fractions: milliseconds are kept, the rest cut off.
        const QList<std::pair<const char*, int>> fractions{
            {".1", 100},         {".12", 120},         {".123", 123},       {".1234", 123},
            {".12345", 123},     {".123456", 123},     {".1234567", 123},   {".12345678", 123},
            {".999999999", 999}, {".1234567891", 123}, {".000000000001", 0}};
        // Short fractions are filled up on the right, so .12 is 120 ms. Long ones are cut and not
        // rounded: .999999999 stays at 999 ms instead of carrying into the next second.
        for (const auto& [fraction, ms] : fractions) {
            QTest::addRow("fraction %s", fraction)
                << QStringLiteral("2025-03-05T12:00:00%1Z").arg(QLatin1String(fraction))
                << utc(2025, 3, 5, 12, 0, 0, ms);
        }

        // Other forms the general pattern reads.
        QTest::newRow("offset without colon")
            << "2025-03-05T15:30:00+0300" << offset(3 * 3600, 2025, 3, 5, 15, 30);
        QTest::newRow("offset in hours") << "2025-03-05T15:30:00+03" << offset(3 * 3600, 2025, 3, 5, 15, 30);
        QTest::newRow("basic form") << "20250305T123456Z" << utc(2025, 3, 5, 12, 34, 56);
        QTest::newRow("space before the zone") << "2025-03-05T12:34:56 Z" << utc(2025, 3, 5, 12, 34, 56);
        // A signed year has six digits, so +012025 is the year 12025.
        QTest::newRow("expanded year") << "+012025-03-05T12:00:00Z" << utc(12025, 3, 5, 12, 0);
        // One line break at the end is tolerated, whereas a space in the same place is refused
        // below.
        QTest::newRow("final line break") << "2025-03-05T12:00:00Z\n" << utc(2025, 3, 5, 12, 0);
        QTest::newRow("hour only") << "2025-03-05T12Z" << utc(2025, 3, 5, 12, 0);
        // Berlin is at UTC+2 in July and UTC+1 in January, so noon is 10:00 UTC here and 11:00 UTC
        // in the next row. Reading either text as UTC, or with one fixed offset, would fail.
        QTest::newRow("no zone is local time") << "2025-07-01T12:00:00" << local(2025, 7, 1, 12, 0);
        QTest::newRow("no zone, in winter")
            << "2025-01-01T12:00:00.250" << local(2025, 1, 1, 12, 0).addMSecs(250);
        // A date alone means local midnight, which on this day is 22:00 UTC of 30 June.
        QTest::newRow("date only") << "2025-07-01" << local(2025, 7, 1);

        // Refused, by either reader.
        const QDateTime none;
        // A default-constructed QDateTime is invalid. Values out of range must be refused, not
        // carried over: this text must not become 1 March.
        QTest::newRow("no leap day in 2025") << "2025-02-29T00:00:00Z" << none;
        QTest::newRow("no leap day in 1900") << "1900-02-29T00:00:00Z" << none;
        QTest::newRow("month 13") << "2025-13-01T00:00:00Z" << none;
        QTest::newRow("month 0") << "2025-00-10T00:00:00Z" << none;
        QTest::newRow("day 0") << "2025-03-00T00:00:00Z" << none;
        QTest::newRow("day 32") << "2025-01-32T00:00:00Z" << none;
        // 24:00 is not taken as midnight of the following day, nor is second 60 below taken as a
        // leap second.
        QTest::newRow("hour 24") << "2025-03-05T24:00:00Z" << none;
        QTest::newRow("minute 60") << "2025-03-05T12:60:00Z" << none;
        QTest::newRow("second 60") << "2025-03-05T12:00:60Z" << none;
        QTest::newRow("year 0") << "0000-01-01T00:00:00Z" << none;
        QTest::newRow("offset of 24 hours") << "2025-03-05T12:00:00+24:00" << none;
        QTest::newRow("offset minute 60") << "2025-03-05T12:00:00+03:60" << none;
        QTest::newRow("offset beyond fourteen hours") << "2025-03-05T12:00:00+14:01" << none;
        QTest::newRow("offset of minus 23:59") << "2025-03-05T12:00:00-23:59" << none;
        // The whole text has to match, so a valid beginning is not enough.
        QTest::newRow("trailing text") << "2025-03-05T12:00:00Zjunk" << none;
        QTest::newRow("trailing space") << "2025-03-05T12:00:00Z " << none;
        QTest::newRow("text after the offset") << "2025-03-05T12:00:00+03:00x" << none;
        QTest::newRow("two zones") << "2025-03-05T12:00:00Z+03:00" << none;
        QTest::newRow("point without digits") << "2025-03-05T12:00:00.Z" << none;
        // A fraction is allowed only after seconds, never straight after the minutes.
        QTest::newRow("fraction without seconds") << "2025-03-05T12:00.5Z" << none;
        QTest::newRow("one-digit second") << "2025-03-05T12:00:5Z" << none;
        QTest::newRow("cut after the minute's colon") << "2025-03-05T12:00:" << none;
        QTest::newRow("other separator") << "2025-03-05X12:00:00Z" << none;
        QTest::newRow("slashes") << "2025/03/05T12:00:00Z" << none;
        // Only ASCII digits count. Unicode classes these characters as decimal digits too, so a
        // check that accepts any Unicode digit would let this row and the next through.
        QTest::newRow("full-width digits") << QStringLiteral("２０２５-03-05T12:00:00Z") << none;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("2025-03-05T١٢:00:00Z") << none;
        QTest::newRow("words") << "завтра" << none;
        QTest::newRow("empty") << "" << none;
    }
    void reads() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);

        const std::optional<QDateTime> general = detail::parseIsoDateTimeByPattern(text);
        const std::optional<QDateTime> parsed = parseIsoDateTime(text);
        // All three results are checked for presence before any is dereferenced. For a refused
        // text there is nothing further to compare, hence the early return.
        QCOMPARE(parsed.has_value(), expected.isValid());
        QCOMPARE(general.has_value(), expected.isValid());
        const std::optional<qint64> msecs = parseIsoDateTimeMsecs(text);
        QCOMPARE(msecs.has_value(), expected.isValid());
        if (!expected.isValid())
            return;

        QVERIFY(parsed->isValid());
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(*msecs, expected.toMSecsSinceEpoch());
        // Not only the same instant: the same kind of value, down to the zone.
        QCOMPARE(parsed->timeSpec(), general->timeSpec());
        // Equal instants can still differ here: 15:30+03:00 and 12:30Z are the same moment with
        // offsets of 10800 and 0 seconds. Such a difference would show up in code that prints the
        // value with its zone.
        QCOMPARE(parsed->offsetFromUtc(), general->offsetFromUtc());
        QCOMPARE(parsed->timeZone(), general->timeZone());
        QCOMPARE(parsed->toMSecsSinceEpoch(), general->toMSecsSinceEpoch());
        QCOMPARE(formatIsoDateTime(*parsed), formatIsoDateTime(*general));
    }
};

QTEST_GUILESS_MAIN(TestIsoDateTime)
#include "test_iso_date_time.moc"
