/*
 * Runs SecureSessionStore against a MemoryStorage, so that the raw entries can be compared as well
 * as the returned values. Tokens have two layouts, one JSON record under a2_session_v2 and three
 * separate older keys, and the install id and refresh request id go through the same storage. A
 * test seeds or writes entries, waits for the store's coroutine with awaitTask, then checks what
 * came back and what is left in storage. The ISO text used for expiries has its own round-trip
 * test.
 */
#include "features/auth/secure_session_store.h"
#include "network/unexpected_errors.h"
#include "storage/memory_storage.h"
#include "time/iso_date_time.h"

#include "await_task.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QtTest>

using namespace velmarisa;

using Entries = QMap<QString, QString>;

namespace {

// The default of 123 ms equals the expiry in v2Record, while the older-layout rows end in .000, so
// read() can tell from the expiry which layout the tokens came from.
QDateTime utc(int ms = 123) {
    return QDateTime(QDate(2025, 3, 5), QTime(12, 0, 0, ms), QTimeZone::utc());
}

std::shared_ptr<MemoryStorage> storageWith(const Entries& entries) {
    auto storage = std::make_shared<MemoryStorage>();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        testing::awaitTask(storage->write(it.key(), it.value()));
    return storage;
}

const QString v2Record = QStringLiteral(
    R"({"accessToken":"a-v2","refreshToken":"r-v2","accessExpiresAt":"2025-03-05T12:00:00.123Z","sessionId":"s-1"})");

} // namespace

class TestSessionStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The whole map is compared after two writes, so a value left over from the first session
    // would fail the test. The record is compared as text, which fixes the order of its members,
    // the three millisecond digits and an explicit null for a missing session id.
    void writeUsesTheExactKeysAndLayout() {
        auto storage = std::make_shared<MemoryStorage>();
        SecureSessionStore store(storage);
        testing::awaitTask(
            store.write({QStringLiteral("a"), QStringLiteral("r"), utc(), QStringLiteral("s")}));
        testing::awaitTask(store.write({QStringLiteral("a2"), QStringLiteral("r2"), utc(0), std::nullopt}));

        const Entries expected{
            {"a2_session_v2",
             R"({"accessToken":"a2","refreshToken":"r2","accessExpiresAt":"2025-03-05T12:00:00.000Z","sessionId":null})"},
            {"a2_access", "a2"},
            {"a2_refresh", "r2"},
            {"a2_expiry", "2025-03-05T12:00:00.000Z"}};
        QCOMPARE(storage->entries(), expected);
    }

    void isoTextOfExpiries_data() {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("utc") << utc(7) << "2025-03-05T12:00:00.007Z";
        // 15:30 at three hours east of UTC is 12:30 UTC, so the offset is folded into the time and
        // the text ends in Z.
        QTest::newRow("offset shown in utc")
            << QDateTime(QDate(2025, 3, 5), QTime(15, 30, 0, 250), QTimeZone(3 * 3600))
            << "2025-03-05T12:30:00.250Z";
        // A local time gets no Z. The text must be read back as local time too, or the round trip
        // would shift by the machine's offset.
        QTest::newRow("local without zone")
            << QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::LocalTime) << "2025-01-02T03:04:05.000";
        // Years beyond four digits are written with a sign and six digits, and must be parsed back
        // from that form.
        QTest::newRow("latest six-digit year")
            << QDateTime(QDate(999999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc())
            << "+999999-12-31T23:59:59.999Z";
        QTest::newRow("earliest six-digit year")
            << QDateTime(QDate(-999999, 1, 1), QTime(0, 0), QTimeZone::utc())
            << "-999999-01-01T00:00:00.000Z";
    }
    // Checks both directions. The way back compares instants in milliseconds, because the offset
    // row returns from UTC text and no longer carries its own offset.
    void isoTextOfExpiries() {
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(formatIsoDateTime(value), text);
        QCOMPARE(parseIsoDateTime(text)->toMSecsSinceEpoch(), value.toMSecsSinceEpoch());
    }

    void read_data() {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<QString>("accessToken");
        QTest::addColumn<QString>("sessionId"); // empty: none
        QTest::addColumn<bool>("wiped");

        const Entries older{
            {"a2_access", "a-old"}, {"a2_refresh", "r-old"}, {"a2_expiry", "2025-03-05T12:00:00.000Z"}};
        QTest::newRow("record") << Entries{{"a2_session_v2", v2Record}} << true << "a-v2"
                                << "s-1" << false;
        QTest::newRow("older layout only") << older << true << "a-old"
                                           << "" << false;
        Entries both = older;
        both.insert("a2_session_v2", v2Record);
        QTest::newRow("record wins over older layout") << both << true << "a-v2"
                                                       << "s-1" << false;
        // An incomplete older layout counts as no session but not as damage, so its two entries
        // stay in storage.
        QTest::newRow("older layout without expiry")
            << Entries{{"a2_access", "a"}, {"a2_refresh", "r"}} << false << ""
            << "" << false;
        QTest::newRow("nothing") << Entries{} << false << ""
                                 << "" << false;
        // The wipe clears the whole storage, including keys that have nothing to do with the
        // session.
        QTest::newRow("record not JSON wipes favourites too")
            << Entries{{"a2_session_v2", "{not json"}, {"velmarisa.favourites.v1", "[1]"}} << false << ""
            << "" << true;
        // The record is valid JSON with text in the expiry, but the text is no date. That is
        // handled as damage and wiped, unlike a field of the wrong type, which throws.
        QTest::newRow("record with unparsable expiry")
            << Entries{{"a2_session_v2",
                        R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":"вчера"})"}}
            << false << ""
            << "" << true;
        // insert replaces the good expiry. Month 13 and day 45 do not exist, so the older layout
        // is wiped just like a damaged record.
        Entries badOlder = older;
        badOlder.insert("a2_expiry", "2025-13-45");
        QTest::newRow("older expiry unparsable") << badOlder << false << ""
                                                 << "" << true;
    }
    void read() {
        QFETCH(Entries, stored);
        QFETCH(bool, hasSession);
        QFETCH(QString, accessToken);
        QFETCH(QString, sessionId);
        QFETCH(bool, wiped);

        auto storage = storageWith(stored);
        // The temporary store lives until the end of the full expression, so it is still there
        // while awaitTask runs its coroutine.
        const std::optional<AuthTokens> tokens = testing::awaitTask(SecureSessionStore(storage).read());

        QCOMPARE(tokens.has_value(), hasSession);
        if (hasSession) {
            QCOMPARE(tokens->accessToken, accessToken);
            QCOMPARE(tokens->sessionId,
                     sessionId.isEmpty() ? std::nullopt : std::optional<QString>(sessionId));
            // The expected expiry follows from the token: "a-v2" needs 123 ms from the record,
            // "a-old" needs 0 from the older keys. Mixing the two layouts would fail here.
            QCOMPARE(tokens->accessExpiresAt.toMSecsSinceEpoch(),
                     utc(tokens->accessToken == "a-v2" ? 123 : 0).toMSecsSinceEpoch());
        }
        // Reading must either leave storage exactly as seeded or empty it; a partial clean-up
        // fails.
        QCOMPARE(storage->entries(), wiped ? Entries{} : stored);
    }

    // These records parse as JSON but have the wrong types or lack a field. The error reaches the
    // caller and the entry is kept, in contrast to the damaged rows of read_data.
    void recordOfTheWrongShapePropagates_data() {
        QTest::addColumn<QString>("record");
        QTest::newRow("array") << "[1,2]";
        QTest::newRow("missing access token")
            << R"({"refreshToken":"r","accessExpiresAt":"2025-03-05T12:00:00Z"})";
        QTest::newRow("numeric session id")
            << R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":"2025-03-05T12:00:00Z","sessionId":5})";
    }
    void recordOfTheWrongShapePropagates() {
        QFETCH(QString, record);
        auto storage = storageWith({{"a2_session_v2", record}});
        QVERIFY_THROWS_EXCEPTION(TypeError, testing::awaitTask(SecureSessionStore(storage).read()));
        QCOMPARE(storage->entries().size(), 1);
    }

    // Reading the older keys does not add the record; the next write does. The second read then
    // finds the record, and the equality also shows that a missing session id survives being
    // stored as null.
    void olderLayoutGainsTheRecordOnNextWrite() {
        auto storage =
            storageWith({{"a2_access", "a"}, {"a2_refresh", "r"}, {"a2_expiry", "2025-03-05T12:00:00.000Z"}});
        SecureSessionStore store(storage);
        const AuthTokens tokens = *testing::awaitTask(store.read());
        testing::awaitTask(store.write(tokens));
        QVERIFY(storage->entries().contains("a2_session_v2"));
        QCOMPARE(testing::awaitTask(store.read()), std::optional<AuthTokens>(tokens));
    }

    void installIdIsStableUntilCleared() {
        auto storage = std::make_shared<MemoryStorage>();
        SecureSessionStore store(storage);
        const QString first = testing::awaitTask(store.installId());
        // 48 lower-case hex digits, which is 24 bytes.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{48}$")).match(first).hasMatch());
        QCOMPARE(testing::awaitTask(store.installId()), first);

        // Storage is cleared behind the store's back, so the same store object must look there
        // again instead of repeating an id it remembers.
        testing::awaitTask(storage->deleteAll());
        QVERIFY(testing::awaitTask(store.installId()) != first);
    }

    // One retry record is kept, for the latest token. r-1 repeats its id, r-2 replaces the record,
    // and asking for r-1 again therefore gives a new id. 36 characters is the length of a
    // hyphenated UUID.
    void refreshRequestIdRepeatsForTheSameToken() {
        auto storage = std::make_shared<MemoryStorage>();
        SecureSessionStore store(storage);
        const QString first = testing::awaitTask(store.refreshRequestId(QStringLiteral("r-1")));
        QCOMPARE(first.size(), 36);
        QCOMPARE(testing::awaitTask(store.refreshRequestId(QStringLiteral("r-1"))), first);

        const QString second = testing::awaitTask(store.refreshRequestId(QStringLiteral("r-2")));
        QVERIFY(second != first);
        QCOMPARE(storage->entries().value("a2_refresh_retry"),
                 QStringLiteral(R"({"refreshToken":"r-2","requestId":"%1"})").arg(second));
        // The old token no longer matches the kept record.
        QVERIFY(testing::awaitTask(store.refreshRequestId(QStringLiteral("r-1"))) != first);
    }

    // A kept record that is JSON but holds no usable id for this token gets a new id, kept in its place.
    void unusableRetryRecordGetsANewId_data() {
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty id") << R"({"refreshToken":"r","requestId":""})";
        QTest::newRow("id not text") << R"({"refreshToken":"r","requestId":7})";
        QTest::newRow("no id") << R"({"refreshToken":"r"})";
        QTest::newRow("token not text") << R"({"refreshToken":null,"requestId":"x-1"})";
    }
    // The new id must be both returned and stored. In the row with a null token, the kept id "x-1"
    // is not reused, because null does not match "r".
    void unusableRetryRecordGetsANewId() {
        QFETCH(QString, kept);
        auto storage = storageWith({{"a2_refresh_retry", kept}});
        const QString id =
            testing::awaitTask(SecureSessionStore(storage).refreshRequestId(QStringLiteral("r")));
        QCOMPARE(id.size(), 36);
        QCOMPARE(storage->entries().value("a2_refresh_retry"),
                 QStringLiteral(R"({"refreshToken":"r","requestId":"%1"})").arg(id));
    }

    // Text that is not JSON raises FormatError here, whereas the same kind of damage in the
    // session record is wiped during read().
    void damagedRetryRecordFailsTheRequestId() {
        auto storage = storageWith({{"a2_refresh_retry", "nonsense"}});
        QVERIFY_THROWS_EXCEPTION(FormatError, testing::awaitTask(SecureSessionStore(storage).refreshRequestId(
                                                  QStringLiteral("r"))));
    }
};

// Runs with a QCoreApplication, which gives the awaited tasks an event loop without a display. The
// .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSessionStore)
#include "test_session_store.moc"
