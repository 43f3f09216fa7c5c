/*
 * Checks the readers that turn loosely typed JSON values into integers, ratios, objects and
 * Russian date texts. The tables hold each value as JSON source, which js parses just before the
 * reader is called. A value of the wrong type or form is not an error for these readers: they
 * answer with zero, an empty result or a fixed placeholder text. The date tests depend on the time
 * zone that initTestCase sets before they run.
 */
#include "json/readers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <ctime>

using namespace velmarisa;

namespace {
// A JSON value written as JSON text, so the tables read like the service's answers.
QJsonValue js(const char* text) {
    // QJsonDocument needs an array or object at the top, so the brackets let a bare value such as
    // 42 or null be parsed too. Text that is not valid JSON yields an undefined value instead of a
    // failure, so a typing mistake in a row can pass for a missing value.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}
} // namespace

class TestJsonReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Three hours ahead of UTC, without daylight saving ("Etc/GMT-3" is UTC+3).
        qputenv("TZ", "Etc/GMT-3");
        // Makes the C library take up the new TZ. As the offset is the same all year, the rows in
        // UTC simply gain three hours, whatever their month.
        tzset();
    }

    void toInt_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("expected");
        // The inner quotes are part of the JSON, so this is a string of digits. Rows without them,
        // such as 12.9, are JSON numbers and follow other rules.
        QTest::newRow("text number") << "\"42\"" << qint64(42);
        QTest::newRow("text with spaces") << "\" 7 \"" << qint64(7);
        // Hexadecimal needs the 0x prefix, and its digits may be in either case: 1 * 16 + 10 is
        // 26.
        QTest::newRow("hex text") << "\"0x1A\"" << qint64(26);
        QTest::newRow("negative hex text") << "\"-0x1a\"" << qint64(-26);
        QTest::newRow("signed text") << "\"+15\"" << qint64(15);
        // Text with a decimal point is not an integer and gives 0, while the JSON number 4.0 in
        // the next row gives 4.
        QTest::newRow("decimal text") << "\"4.0\"" << qint64(0);
        QTest::newRow("number with fraction") << "4.0" << qint64(4);
        QTest::newRow("truncated toward zero") << "12.9" << qint64(12);
        // Rounding down would give -13 here; dropping the fraction gives -12.
        QTest::newRow("negative truncated toward zero") << "-12.9" << qint64(-12);
        QTest::newRow("true") << "true" << qint64(0);
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("empty text") << "\"\"" << qint64(0);
        QTest::newRow("sign only") << "\"-\"" << qint64(0);
        QTest::newRow("hex prefix only") << "\"0x\"" << qint64(0);
        QTest::newRow("object") << "{\"a\": 1}" << qint64(0);
        QTest::newRow("array") << "[1]" << qint64(0);
        // Text too large for 64 bits falls back to 0, unlike the JSON number 1e300 below, which
        // stops at the largest value.
        QTest::newRow("text beyond 64 bits") << "\"99999999999999999999\"" << qint64(0);
        // Both limits must come out exactly. A detour through double, with its 53 bits of
        // precision, would round this text up to 2^63, which no longer fits.
        QTest::newRow("largest 64-bit text")
            << "\"9223372036854775807\"" << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest 64-bit text")
            << "\"-9223372036854775808\"" << std::numeric_limits<qint64>::min();
        QTest::newRow("huge number saturates") << "1e300" << std::numeric_limits<qint64>::max();
        QTest::newRow("non-ASCII digits") << "\"\u0661\u0662\"" << qint64(0);
    }
    void toInt() {
        QFETCH(QString, json);
        QFETCH(qint64, expected);
        // The local variable json does not hide the namespace, because a name before :: is looked
        // up among namespaces and types only. The temporary from toUtf8 lives until the end of the
        // whole expression, so the pointer stays valid while js reads it.
        QCOMPARE(json::toInt(js(json.toUtf8().constData())), expected);
    }

    void ratio_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("expected");
        // A total of zero gives 0 rather than the infinity that dividing would produce.
        QTest::newRow("zero total") << "3"
                                    << "0" << 0.0;
        // The result is held between 0 and 1: 5 / 4 is 1.25 and becomes 1, and -1 / 4 below
        // becomes 0.
        QTest::newRow("above one") << "5"
                                   << "4" << 1.0;
        QTest::newRow("negative value") << "-1"
                                        << "4" << 0.0;
        QTest::newRow("texts") << "\"1\""
                               << "\"4\"" << 0.25;
        QTest::newRow("negative total") << "1"
                                        << "-4" << 0.0;
        QTest::newRow("missing value") << "null"
                                       << "4" << 0.0;
    }
    void ratio() {
        QFETCH(QString, value);
        QFETCH(QString, total);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a small relative difference. Against an expected 0.0 that leaves
        // no room, so those rows need exactly zero.
        QCOMPARE(json::ratio(js(value.toUtf8().constData()), js(total.toUtf8().constData())), expected);
    }

    void mapsKeepOnlyObjects() {
        QCOMPARE(json::maps(js("[1, {\"a\": 1}, null]")).size(), 1);
        // The objects keep their order and close up over what is dropped: without "x", the object
        // with b moves from index 2 to index 1.
        QCOMPARE(json::maps(js("[{\"a\": 1}, \"x\", {\"b\": 2}]")).at(1).value("b").toInt(), 2);
        // A single object is not treated as a list of one.
        QVERIFY(json::maps(js("{\"a\": 1}")).isEmpty());
        QVERIFY(json::maps(js("null")).isEmpty());
        QCOMPARE(json::map(js("{\"a\": 1}")).value("a").toInt(), 1);
        QVERIFY(json::map(js("[1]")).isEmpty());
        QVERIFY(json::map(js("\"text\"")).isEmpty());
    }

    void dates_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shortDate");
        QTest::newRow("UTC time shown in local time") << "\"2025-03-05T15:30:00Z\""
                                                      << "05.03.2025 · 18:30"
                                                      << "5 мар · 18:30";
        // 22:15 UTC plus three hours is 01:15 on the next day, which here also changes the month
        // and the year.
        QTest::newRow("crosses local midnight") << "\"2025-12-31T22:15:00.000Z\""
                                                << "01.01.2026 · 01:15"
                                                << "1 янв · 01:15";
        // 10:00 at +05:00 is 05:00 UTC, and so 08:00 local.
        QTest::newRow("explicit offset") << "\"2025-05-09T10:00:00+05:00\""
                                         << "09.05.2025 · 08:00"
                                         << "9 май · 08:00";
        // Seconds are left out without rounding: 09:05:59 becomes 12:05, not 12:06.
        QTest::newRow("microseconds") << "\"2025-11-20T09:05:59.123456Z\""
                                      << "20.11.2025 · 12:05"
                                      << "20 ноя · 12:05";
        QTest::newRow("no zone is local time") << "\"2025-07-01T07:45:00\""
                                               << "01.07.2025 · 07:45"
                                               << "1 июл · 07:45";
        QTest::newRow("space separator") << "\"2025-02-10 06:00:00Z\""
                                         << "10.02.2025 · 09:00"
                                         << "10 фев · 09:00";
        QTest::newRow("date only") << "\"2025-08-15\""
                                   << "15.08.2025 · 00:00"
                                   << "15 авг · 00:00";
        // Each format has its own placeholder, used alike for null, empty text and text that
        // cannot be read as a date.
        QTest::newRow("none") << "null"
                              << "Дата уточняется"
                              << "Дата скоро";
        QTest::newRow("empty text") << "\"\""
                                    << "Дата уточняется"
                                    << "Дата скоро";
        QTest::newRow("garbage") << "\"завтра\""
                                 << "Дата уточняется"
                                 << "Дата скоро";
        QTest::newRow("impossible day") << "\"2025-02-30T10:00:00Z\""
                                        << "Дата уточняется"
                                        << "Дата скоро";
        QTest::newRow("impossible hour") << "\"2025-02-10T25:00:00Z\""
                                         << "Дата уточняется"
                                         << "Дата скоро";
        // A JSON number is not taken as a timestamp.
        QTest::newRow("number") << "5"
                                << "Дата уточняется"
                                << "Дата скоро";
        QTest::newRow("trailing text") << "\"2025-03-05T15:30:00Zjunk\""
                                       << "Дата уточняется"
                                       << "Дата скоро";
        QTest::newRow("offset beyond fourteen hours") << "\"2025-03-05 15:30+23:00\""
                                                      << "Дата уточняется"
                                                      << "Дата скоро";
        // Midnight at +14:00 is 10:00 UTC on the day before, which falls in the year -1000000. The
        // text itself is well formed, so the refusal has to come after the offset is applied.
        QTest::newRow("offset carries the year past six digits") << "\"-999999-01-01T00:00+14:00\""
                                                                 << "Дата уточняется"
                                                                 << "Дата скоро";
        QTest::newRow("six-digit year") << "\"+100000-06-01T09:00:00Z\""
                                        << "01.06.100000 · 12:00"
                                        << "1 июн · 12:00";
    }
    void dates() {
        QFETCH(QString, json);
        QFETCH(QString, date);
        QFETCH(QString, shortDate);
        const QJsonValue value = js(json.toUtf8().constData());
        QCOMPARE(json::date(value), date);
        QCOMPARE(json::shortDate(value), shortDate);
    }

    void everyMonthHasItsAbbreviation() {
        const QStringList expected{"янв", "фев", "мар", "апр", "май", "июн",
                                   "июл", "авг", "сен", "окт", "ноя", "дек"};
        for (int month = 1; month <= 12; ++month) {
            // The month is padded to two digits, so 3 gives "2025-03-14T12:00:00". Having no zone,
            // the text is local time and stays on the 14th at 12:00.
            const QString text =
                QStringLiteral("\"2025-%1-14T12:00:00\"").arg(month, 2, 10, QLatin1Char('0'));
            QCOMPARE(json::shortDate(js(text.toUtf8().constData())),
                     QStringLiteral("14 ") + expected[month - 1] + QStringLiteral(" · 12:00"));
        }
    }
};

QTEST_GUILESS_MAIN(TestJsonReaders)
#include "test_json_readers.moc"
