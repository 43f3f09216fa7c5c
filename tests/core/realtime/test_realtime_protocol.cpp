/*
 * Runs table-driven Qt tests over frame decoding, request ids, acknowledgements, whole numbers and
 * a clock that follows the service's time. Where a test has a `_data` slot, Qt Test fills the
 * table from it first, then calls the slot of the same name once per row, and QFETCH reads the
 * columns by name and type. Acknowledgements are checked by building each one along two paths and
 * comparing the bytes. Clock tests make a new FakeClock and ServerClock on each call, so no offset
 * carries over, and the slots can run in any order.
 */
#include "fake_clock.h"

#include "network/unexpected_errors.h"
#include "realtime/realtime_protocol.h"
#include "realtime/server_clock.h"

#include <QJsonDocument>
#include <QtTest>

#include <limits>

using namespace velmarisa;
using namespace std::chrono_literals;

// Frames, numbers and timing as the service sends them, including what a hostile or broken service might.
class TestRealtimeProtocol : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesFrames_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("outcome"); // object, ignored or malformed
        QTest::newRow("object") << QByteArray(R"({"type":"stream.subscribed"})") << "object";
        QTest::newRow("object among white space") << QByteArray(" \n{}\t") << "object";
        // Valid JSON other than an object gives an empty optional, not an exception; FormatError
        // is kept for bytes that are not exactly one JSON value in valid UTF-8.
        QTest::newRow("array") << QByteArray("[1,2]") << "ignored";
        QTest::newRow("number") << QByteArray("5") << "ignored";
        QTest::newRow("text") << QByteArray(R"("hello")") << "ignored";
        QTest::newRow("null") << QByteArray("null") << "ignored";
        QTest::newRow("words") << QByteArray("not json") << "malformed";
        QTest::newRow("cut short") << QByteArray(R"({"type":)") << "malformed";
        QTest::newRow("empty") << QByteArray() << "malformed";
        QTest::newRow("two objects") << QByteArray("{} {}") << "malformed";
        // Put between brackets, `1,2` would parse as the array [1,2] and `1],[2` as the start of
        // one, so a decoder that wraps bare values to parse them must still refuse both.
        QTest::newRow("two numbers") << QByteArray("1,2") << "malformed";
        QTest::newRow("a closing bracket") << QByteArray("1],[2") << "malformed";
        // FF and FE occur in no UTF-8 text, so the frame fails although its quotes and braces
        // balance.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"a\":\"\xff\xfe\"}") << "malformed";
    }
    void decodesFrames() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, outcome);
        try {
            const std::optional<QJsonObject> object = realtime::decodeFrame(frame);
            // Neither word here is "malformed", so a bad frame that decodes without throwing fails
            // on this line.
            QCOMPARE(object.has_value() ? QStringLiteral("object") : QStringLiteral("ignored"), outcome);
        } catch (const FormatError&) {
            QCOMPARE(QStringLiteral("malformed"), outcome);
        }
    }

    void writesRequestIds_data() {
        QTest::addColumn<qint64>("microseconds");
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QString>("id");
        QTest::newRow("a service time")
            << qint64(1741176000000000) << quint32(1048575) << "1741176000000000-1048575";
        QTest::newRow("zeros") << qint64(0) << quint32(0) << "0-0";
        // The hyphen that joins the numbers follows a minus sign here: -1 and 7 give -1-7.
        QTest::newRow("before 1970") << qint64(-1) << quint32(7) << "-1-7";
        // The longest id the two types allow: 20 characters with the sign, the hyphen and 10
        // digits, 31 in all.
        QTest::newRow("widest") << std::numeric_limits<qint64>::min() << std::numeric_limits<quint32>::max()
                                << "-9223372036854775808-4294967295";
    }
    void writesRequestIds() {
        QFETCH(qint64, microseconds);
        QFETCH(quint32, random);
        QFETCH(QString, id);
        QCOMPARE(realtime::requestId(microseconds, random), id);
    }

    void acknowledgementsAreEncodedEnvelopes_data() {
        QTest::addColumn<QStringList>("streamIds"); // acknowledged one after the other by one writer
        QTest::newRow("one stream") << QStringList{"game:t-1", "game:t-1", "game:t-1"};
        // Leaving a stream and coming back catches a writer that keeps parts of its previous
        // acknowledgement: the third must name game:t-1 again, not chat:t-1.
        QTest::newRow("streams taking turns") << QStringList{"game:t-1", "chat:t-1", "game:t-1", "game:t-1"};
        QTest::newRow("Cyrillic and empty stream ids") << QStringList{"чат:турнир-7", "", "чат:турнир-7", ""};
        QTest::newRow("quotes, backslashes and controls")
            << QStringList{"a\"b", "c\\d", "e\nf\u0001", "a\"b", "</script>"};
    }
    void acknowledgementsAreEncodedEnvelopes() {
        QFETCH(QStringList, streamIds);
        realtime::AckWriter writer;
        QList<QByteArray> acks;
        QList<QJsonObject> composed;
        for (qsizetype i = 0; i < streamIds.size(); ++i) {
            // Ids from before 1970 to the widest; sequences from 0 to the largest a double holds exactly.
            const qint64 micros =
                i == 0 ? -1 : (i % 2 ? std::numeric_limits<qint64>::min() : 1741176000000000 + i);
            // Odd and even turns differ in length on purpose: i = 1 takes the lowest time,
            // 4294967295 and 2^53, while i = 2 takes 1741176000000002, 2 and 2. Remains of a
            // longer acknowledgement would show in the shorter one after it.
            const quint32 random = i % 2 ? std::numeric_limits<quint32>::max() : quint32(i);
            const QString requestId = realtime::requestId(micros, random);
            const qint64 sequence = i == 0 ? 0 : (i % 2 ? 9007199254740992 : i);
            acks.append(writer.ack(micros, random, streamIds[i], sequence));
            composed.append(realtime::envelope(QStringLiteral("stream.ack"), requestId,
                                               realtime::ackPayload(streamIds[i], sequence)));
        }
        // Each as composed and encoded, to the byte, and none changed by those written after it.
        for (qsizetype i = 0; i < acks.size(); ++i) {
            QCOMPARE(acks[i], realtime::encode(composed[i]));
            // Two encoders could agree on the same wrong bytes; parsing them back shows valid JSON
            // with the same values.
            QCOMPARE(QJsonDocument::fromJson(acks[i]).object(), composed[i]);
        }
    }

    void readsWholeNumbersOnly_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("number");
        QTest::newRow("5") << QJsonValue(5) << true << qint64(5);
        QTest::newRow("5.0") << QJsonValue(5.0) << true << qint64(5);
        QTest::newRow("-3") << QJsonValue(-3) << true << qint64(-3);
        // 2^53 is the last accepted value. Above it a double can no longer tell neighbouring
        // integers apart, so 1e17 is refused although it is whole.
        QTest::newRow("2^53") << QJsonValue(9007199254740992.0) << true << qint64(9007199254740992);
        QTest::newRow("beyond 2^53") << QJsonValue(1e17) << false << qint64(0);
        QTest::newRow("1e300") << QJsonValue(1e300) << false << qint64(0);
        QTest::newRow("5.5") << QJsonValue(5.5) << false << qint64(0);
        // Nothing is converted: text that spells a number and a boolean are both refused.
        QTest::newRow("text") << QJsonValue("5") << false << qint64(0);
        QTest::newRow("true") << QJsonValue(true) << false << qint64(0);
        QTest::newRow("null") << QJsonValue() << false << qint64(0);
    }
    void readsWholeNumbersOnly() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, whole);
        QFETCH(qint64, number);
        const std::optional<qint64> read = realtime::wholeNumber(value);
        QCOMPARE(read.has_value(), whole);
        // Refused rows carry 0 only to fill the column, and their empty optional must not be
        // dereferenced.
        if (whole)
            QCOMPARE(*read, number);
    }

    void serverClockOffset_data() {
        QTest::addColumn<qint64>("serverAheadMs"); // server time − local receipt time
        QTest::addColumn<qint64>("roundTripMs");   // the message was sent this long before it was received
        QTest::addColumn<qint64>("offsetUs");
        QTest::newRow("90 s ahead, stamped on receipt") << qint64(90'000) << qint64(0) << qint64(90'000'000);
        // The service's time is set against the middle of the round trip: received + 90,000 ms
        // less received - 100 ms is 90,100 ms.
        QTest::newRow("90 s ahead, 200 ms round trip") << qint64(90'000) << qint64(200) << qint64(90'100'000);
        QTest::newRow("30 s behind") << qint64(-30'000) << qint64(0) << qint64(-30'000'000);
        QTest::newRow("1 ms round trip halves to 500 µs") << qint64(0) << qint64(1) << qint64(500);
        // 6×10^18 µs still fits a qint64, whose limit is about 9.22×10^18.
        QTest::newRow("190,000 years ahead")
            << qint64(6'000'000'000'000'000) << qint64(0) << qint64(6'000'000'000'000'000'000);
        // As a six-digit year in serverTime does: the offset would not fit, so the clock keeps its own.
        QTest::newRow("a million years ahead is no observation")
            << qint64(31'556'952'000'000'000) << qint64(0) << qint64(0);
        QTest::newRow("a million years behind is no observation")
            << qint64(-31'556'952'000'000'000) << qint64(0) << qint64(0);
    }
    void serverClockOffset() {
        QFETCH(qint64, serverAheadMs);
        QFETCH(qint64, roundTripMs);
        QFETCH(qint64, offsetUs);
        FakeClock clock;
        ServerClock serverClock(clock);
        const QDateTime received = clock.now();
        serverClock.observe(received.addMSecs(serverAheadMs), received.addMSecs(-roundTripMs), received);
        QCOMPARE(serverClock.offset(), std::chrono::microseconds(offsetUs));
        // QDateTime counts whole milliseconds, so an offset of 500 µs moves the time by 500 / 1000
        // = 0 ms.
        QCOMPARE(serverClock.now(), clock.now().addMSecs(offsetUs / 1000));
    }

    void serverClockRemaining() {
        FakeClock clock;
        ServerClock serverClock(clock);
        const QDateTime deadline = clock.now().addSecs(100);
        QCOMPARE(serverClock.remaining(deadline), 100'000ms);
        // Sent and received are equal, so the round trip adds nothing: 90 s ahead leaves 10 of the
        // 100 s.
        serverClock.observe(clock.now().addSecs(90), clock.now(), clock.now());
        QCOMPARE(serverClock.remaining(deadline), 10'000ms);
        // By the service's time this deadline passed 30 s ago; the result stops at zero and does
        // not turn negative.
        QCOMPARE(serverClock.remaining(clock.now().addSecs(60)), 0ms);
        // The latest observation replaces the offset; nothing is averaged.
        serverClock.observe(clock.now().addSecs(-5), clock.now(), clock.now());
        QCOMPARE(serverClock.remaining(deadline), 105'000ms);
        // Deadlines in another zone are the same instants.
        QCOMPARE(serverClock.remaining(deadline.toOffsetFromUtc(3 * 3600)), 105'000ms);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include below supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRealtimeProtocol)
#include "test_realtime_protocol.moc"
