/*
 * Checks two kinds of request id: random UUID texts and time stamps in microseconds. The UUID test
 * draws many ids and gathers statistics on them, since a single draw cannot show repeats or a
 * digit stuck at one value. The time-stamp test runs one loop over three sources, picked by the
 * `Stamps` column, and demands strictly rising values from each, even when the clock stands still
 * or goes backwards.
 */
#include "fake_clock.h"
#include "network/api_client.h"
#include "network/request_id.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace velmarisa;

namespace {
enum class Stamps { requestHeader, frozenClock, clockSteppingBack };
}
// The macro has to stand at global scope, outside the namespace above, and lets the enum travel as
// a column of test data.
Q_DECLARE_METATYPE(Stamps)

class TestRequestId : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Version 4, RFC 4122 variant, lower case, over many draws; no repeats; every free digit varies.
    void shapeOverManyDraws() {
        static const QRegularExpression shape(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        // Enough draws to make a chance failure negligible: a free digit misses one of its 16
        // values with probability (15/16)^20000, about e^-1290.
        constexpr int draws = 20000;
        QSet<QString> seen;
        QSet<QChar> variants;
        QList<QSet<QChar>> digitsAt(36);
        for (int i = 0; i < draws; ++i) {
            const QString id = newRequestId();
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            QCOMPARE(id.at(14), QLatin1Char('4'));
            seen.insert(id);
            variants.insert(id.at(19));
            for (int position = 0; position < 36; ++position)
                digitsAt[position].insert(id.at(position));
        }
        QCOMPARE(seen.size(), draws);
        QCOMPARE(variants, (QSet<QChar>{'8', '9', 'a', 'b'}));
        for (int position = 0; position < 36; ++position) {
            // Skips the four hyphens and the version digit at 14, which hold the same character in
            // every id.
            if (position == 8 || position == 13 || position == 14 || position == 18 || position == 23)
                continue;
            // Position 19 has its top two bits fixed by the variant, which leaves 8, 9, a and b;
            // the other digits may take all 16 values.
            const qsizetype expected = position == 19 ? 4 : 16;
            QVERIFY2(digitsAt[position].size() == expected, qPrintable(QString::number(position)));
        }
    }

    // Time-stamp ids drawn as fast as possible: each is above the one before, and they are real
    // microseconds rather than milliseconds padded with zeros.
    void timestampIdsNeverRepeat_data() {
        QTest::addColumn<Stamps>("stamps");
        QTest::newRow("x-request-id from the system clock") << Stamps::requestHeader;
        QTest::newRow("a clock that does not move") << Stamps::frozenClock;
        QTest::newRow("a clock stepping back") << Stamps::clockSteppingBack;
    }
    void timestampIdsNeverRepeat() {
        QFETCH(Stamps, stamps);
        // Starting a day ahead keeps the first fake stamp above `before`, which is read from the
        // system clock.
        FakeClock clock(QDateTime::currentDateTimeUtc().addDays(1));
        const auto draw = [&] {
            switch (stamps) {
            case Stamps::requestHeader: {
                bool ok = false;
                const qint64 value = ApiClient::timestampRequestId().toLongLong(&ok);
                // Text that is not a number becomes -1, which then fails the checks below.
                return ok ? value : -1;
            }
            case Stamps::frozenClock:
                return uniqueTimestampMicros(clock);
            case Stamps::clockSteppingBack:
                clock.advance(-1);
                return uniqueTimestampMicros(clock);
            }
            return qint64(-1);
        };
        constexpr int draws = 20000;
        // Milliseconds times 1000, to match the unit of the ids.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
        QList<qint64> values;
        values.reserve(draws);
        for (int i = 0; i < draws; ++i)
            values.append(draw());
        QVERIFY(values.first() >= before);
        // Milliseconds padded with zeros would make every value a multiple of 1000; a single value
        // that is not one is enough to rule this out.
        bool allThousands = true;
        for (int i = 0; i < draws; ++i) {
            allThousands = allThousands && values[i] % 1000 == 0;
            if (i > 0)
                QVERIFY2(
                    values[i] > values[i - 1],
                    qPrintable(
                        QStringLiteral("draw %1: %2 after %3").arg(i).arg(values[i]).arg(values[i - 1])));
        }
        QVERIFY(!allThousands);
    }
};

QTEST_GUILESS_MAIN(TestRequestId)
#include "test_request_id.moc"
