// The realtime channel's injected faults: what each does to the frames on a raw socket, and the client's
// own manager losing nothing under all of them at once while answers go back and forth.
#include "await_task.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "realtime/realtime_manager.h"
#include "scripted_token_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

using namespace devservice;
using velmarisa::RealtimeEvent;
using velmarisa::RealtimeManager;
using velmarisa::RealtimePhase;

namespace {

// A socket that speaks the protocol by hand and keeps every frame it gets.
class RawClient {
public:
    QWebSocket socket;
    QStringList frames;

    // The handler is connected here, before join() can open the socket, so even the first frame is
    // kept. It captures this, so a client has to stay where it was built.
    RawClient() {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { frames.append(text); });
    }

    // Opens, authenticates and subscribes from the stream's start; false when any step fails.
    bool join(const QUrl& url, const QString& token, const QString& streamId) {
        // The spy must exist before open() is called, or a quick connection could be signalled
        // with nobody counting it.
        QSignalSpy opened(&socket, &QWebSocket::connected);
        socket.open(url);
        if (!opened.wait(5000))
            return false;
        // A subscription on an unauthenticated socket is refused as NOT_AUTHENTICATED, so join()
        // waits for this answer before going on.
        sendMessage("connection.auth", {{"accessToken", token}, {"appVersion", "1.1.7"}});
        if (!awaitType("connection.authenticated"))
            return false;
        // Sequences start at 1, so a cursor of 0 asks for the stream from its first event.
        sendMessage("stream.subscribe",
                    {{"streams", QJsonArray{QJsonObject{{"streamId", streamId}, {"afterSequence", 0}}}}});
        return awaitType("stream.subscribed");
    }
    // The request id is counted up before use, so after a successful join() the authentication
    // went out as "1" and the subscription as "2".
    void sendMessage(const QString& type, const QJsonObject& payload) {
        const QJsonObject message{{"protocolVersion", 1},
                                  {"type", type},
                                  {"requestId", QString::number(++m_sent)},
                                  {"payload", payload}};
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    // Looks through the frames kept so far, not just new ones: a frame that came earlier satisfies
    // it at once, and waiting twice for the same type does not wait for a second frame. Gives
    // false after five seconds without one.
    bool awaitType(const QString& type) {
        return QTest::qWaitFor([&] { return !objects(type).isEmpty(); }, 5000);
    }
    // The JSON frames of a type (all types when empty), in arrival order.
    [[nodiscard]] QList<QJsonObject> objects(const QString& type = {}) const {
        QList<QJsonObject> found;
        for (const QString& frame : frames) {
            // Text that is not JSON parses to a null document, whose object is empty, so the
            // injected garbage is passed over here while it stays in frames.
            const QJsonObject object = QJsonDocument::fromJson(frame.toUtf8()).object();
            if (!object.isEmpty() && (type.isEmpty() || object.value("type").toString() == type))
                found.append(object);
        }
        return found;
    }
    // Neither sorts nor removes repeats, so a duplicated event shows as 1, 1, 2 and a swapped pair
    // as 2, 1. Answers to requests count only if they have a "sequence" field.
    [[nodiscard]] QList<qint64> sequences() const {
        QList<qint64> found;
        for (const QJsonObject& object : objects())
            if (object.contains("sequence"))
                found.append(object.value("sequence").toInteger());
        return found;
    }

private:
    int m_sent = 0;
};

} // namespace

// QtTest calls init() before each test function and each data row, so a test starts on a new
// service with no faults set and empty streams. Faults are switched on over HTTP with control() or
// directly on the service's RealtimeServer, and their effect is read either from a RawClient,
// which shows the frames as they came, or from a RealtimeManager, which has to repair the damage.
class TestRealtimeFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    // Bound to the address of one service, so it is rebuilt together with m_service.
    std::unique_ptr<DevHttp> m_http;
    // Lives as long as the test object; init() overwrites its token with one from the current
    // service.
    ScriptedTokenProvider m_tokens;
    QString m_accountId;
    QString m_tournamentId;
    QString m_quietStream; // a stream nothing but the tests publishes on

    // The port is asked for on each call because a new service listens for each test; usable only
    // after listen() has succeeded.
    [[nodiscard]] QUrl socketUrl() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_service->port()));
    }
    // The route is the last part of the path, so "skip" posts to /__dev/realtime/skip. An empty
    // body leaves the count to the service, which then takes one for skip, duplicate and swap.
    HttpAnswer control(const QString& route, const QJsonObject& body = {}) {
        return m_http->post(QStringLiteral("/__dev/realtime/") + route, body);
    }
    // A manager that comes back within milliseconds and notices an unanswered ping within a fraction of a
    // second.
    std::unique_ptr<RealtimeManager> fastManager() {
        velmarisa::RealtimeManagerSettings settings;
        settings.transportFactory = velmarisa::IoRealtimeTransport::factory(std::chrono::milliseconds(100),
                                                                            std::chrono::milliseconds(300));
        // Replaces chance by a small fixed result: a highest of 5000 gives 10 and a highest of 4
        // gives 4, so waits drawn with it stay short and repeat from run to run.
        settings.random = [](quint32 highest) { return std::min<quint32>(highest, 10); };
        // Each manager gets its own empty cursor store, so nothing remembered by an earlier client
        // moves its starting point.
        return std::make_unique<RealtimeManager>(QStringLiteral("player:") + m_tournamentId,
                                                 std::make_shared<velmarisa::MemoryRealtimeCursorStore>(),
                                                 m_tokens, socketUrl(), std::move(settings));
    }
    // Each publish is answered before the next is sent, which fixes the order. On a new service
    // five calls therefore make the sequences 1 to 5.
    void publishQuiet(int count) {
        for (int i = 0; i < count; ++i)
            QCOMPARE(control("publish", {{"streamId", m_quietStream}, {"type", "test.tick"}}).status, 200);
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<DevService>();
        // A result of 0 means the service could not listen. This has to come before baseUrl() and
        // the sign-in, which need the running service.
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_tokens.token = devAccessToken(*m_http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_accountId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
        Tournament tournament;
        tournament.title = QStringLiteral("Ночной марафон");
        // The start lies an hour ahead on the service's clock, so the game does not begin by
        // itself during a test. For a start at 12:00, registration opens at 12:00 the day before
        // and closes at 11:59.
        tournament.startAt = m_service->clock().now().addSecs(3600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.answerSeconds = 60;
        tournament.playerIds = {m_accountId};
        // Ties the player to a game session; chaosLosesNothing() reads the id back from the
        // tournament to name its game stream.
        tournament.gameSessions.insert(m_accountId, QStringLiteral("gs_chaos"));
        m_tournamentId = m_service->tournaments().add(tournament).id;
        m_quietStream = QStringLiteral("tournament:") + m_tournamentId;
    }

    // Each row is judged on five events, numbered 1 to 5, published after the fault is set. The
    // expected list is the order in which the frames reach the socket.
    void faultsShapeTheFrames_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<bool>("socketBreaks");
        // A skipped event still uses up its number, so the gap is visible to a client: 2 arrives
        // first, and 1 is never sent live.
        QTest::newRow("skip one") << "skip" << QJsonObject{} << QList<qint64>{2, 3, 4, 5} << false;
        QTest::newRow("skip two") << "skip" << QJsonObject{{"count", 2}} << QList<qint64>{3, 4, 5} << false;
        QTest::newRow("duplicate") << "duplicate" << QJsonObject{} << QList<qint64>{1, 1, 2, 3, 4, 5}
                                   << false;
        QTest::newRow("swap") << "swap" << QJsonObject{} << QList<qint64>{2, 1, 3, 4, 5} << false;
        // Each swap takes a whole pair: 1, 2 becomes 2, 1, then 3, 4 becomes 4, 3, and 5 has no
        // swap left to hold it back.
        QTest::newRow("swap twice") << "swap" << QJsonObject{{"count", 2}} << QList<qint64>{2, 1, 4, 3, 5}
                                    << false;
        // The third event is still delivered before the socket breaks. The raw client does not
        // reconnect, so 4 and 5 do not reach it.
        QTest::newRow("drop every 3")
            << "drop-every" << QJsonObject{{"events", 3}} << QList<qint64>{1, 2, 3} << true;
        QTest::newRow("delay") << "delay" << QJsonObject{{"milliseconds", 400}}
                               << QList<qint64>{1, 2, 3, 4, 5} << false;
    }
    void faultsShapeTheFrames() {
        QFETCH(QString, route);
        QFETCH(QJsonObject, body);
        QFETCH(QList<qint64>, expected);
        QFETCH(bool, socketBreaks);
        RawClient client;
        QVERIFY(client.join(socketUrl(), m_tokens.token, m_quietStream));
        QSignalSpy ended(&client.socket, &QWebSocket::disconnected);
        // The fault is set after join() and before the first publish, so it acts on the five
        // events and not on the answers to the handshake.
        QCOMPARE(control(route, body).status, 200);
        publishQuiet(5);
        // The first event is due 400 ms after it was published. The check comes 150 ms after the
        // last publish, which leaves about 250 ms for the other four requests before a correct
        // delay would look like an early frame.
        if (route == QLatin1String("delay")) {
            QTest::qWait(150);
            QVERIFY2(client.sequences().isEmpty(), "delayed frames arrived early");
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.sequences(), expected, 5000);
        if (socketBreaks)
            QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
        QTest::qWait(150); // nothing more follows: a held or repeated frame would show here
        QCOMPARE(client.sequences(), expected);
        QCOMPARE(ended.size(), socketBreaks ? 1 : 0);
        // The counts are used up.
        const QJsonObject faults = m_http->get(QStringLiteral("/__dev/realtime/faults")).json;
        // Only the three faults that run down are added up. Dropping is a standing setting
        // instead: chaosLosesNothing() sets it once and counts many breaks.
        QCOMPARE(faults.value("skip").toInt() + faults.value("duplicate").toInt() +
                     faults.value("swap").toInt(),
                 0);
    }

    // Each row breaks one rule: a count below one, a fraction, a missing number that has no
    // default, a negative time, a wrong type, a missing field, or a payload that is not an object.
    void badControlRequestsAreRefused_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("skip none") << "skip" << QJsonObject{{"count", 0}};
        QTest::newRow("duplicate a fraction") << "duplicate" << QJsonObject{{"count", 1.5}};
        QTest::newRow("drop every, no count") << "drop-every" << QJsonObject{};
        QTest::newRow("negative delay") << "delay" << QJsonObject{{"milliseconds", -1}};
        QTest::newRow("skew without a value") << "skew" << QJsonObject{};
        QTest::newRow("pings as text") << "pings" << QJsonObject{{"answer", "no"}};
        QTest::newRow("publish without type") << "publish" << QJsonObject{{"streamId", "x"}};
        QTest::newRow("publish a list")
            << "publish" << QJsonObject{{"streamId", "x"}, {"type", "t"}, {"payload", QJsonArray{}}};
    }
    void badControlRequestsAreRefused() {
        QFETCH(QString, route);
        QFETCH(QJsonObject, body);
        const HttpAnswer answer = control(route, body);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.text("code"), QStringLiteral("INVALID_REQUEST"));
        // Comparing the complete JSON with that of untouched faults shows that a refused request
        // changed no setting, not merely the one it named.
        QCOMPARE(m_service->realtime().faults().toJson(), RealtimeFaults{}.toJson());
        // "x" is the stream the two publish rows name; a last sequence of 0 means that no event
        // was stored on it before the refusal.
        QCOMPARE(m_service->realtime().lastSequence(QStringLiteral("x")), 0);
    }

    void nonJsonFramesAndASkewedClock() {
        RawClient client;
        QVERIFY(client.join(socketUrl(), m_tokens.token, m_quietStream));
        const HttpAnswer garbage = control("non-json");
        QCOMPARE(garbage.json.value("sent").toInt(), 1);
        // Set before the publish, because the event's serverTime is what the skew is read from
        // below.
        QCOMPARE(control("skew", {{"milliseconds", -90'000}}).status, 200);
        publishQuiet(1);
        QTRY_COMPARE_WITH_TIMEOUT(client.sequences(), QList<qint64>{1}, 5000);
        // The event is the last frame and the garbage was sent just before it on the same socket,
        // so it sits second from the end. Any extra frame between the two would break this index.
        QVERIFY(QJsonDocument::fromJson(client.frames.at(client.frames.size() - 2).toUtf8()).isNull());
        const QDateTime stamped =
            QDateTime::fromString(client.objects().last().value("serverTime").toString(), Qt::ISODateWithMs);
        // Positive when the stamp is in the past. The skew is 90 seconds; one second either way
        // allows for whole-second rounding and the time the frame took.
        const qint64 behind = stamped.secsTo(m_service->clock().now());
        QVERIFY2(behind >= 89 && behind <= 91, qPrintable(QString::number(behind)));
    }

    // A service that stops answering pings is noticed by the client, which comes back once it answers again
    // and picks up what it missed.
    void unansweredPingsMakeTheClientReconnect() {
        auto client = fastManager();
        QList<qint64> sequences;
        connect(client.get(), &RealtimeManager::events, this,
                [&sequences](const RealtimeEvent& event) { sequences.append(event.sequence); });
        int reconnections = 0;
        connect(client.get(), &RealtimeManager::phaseChanged, this, [&reconnections](RealtimePhase phase) {
            // Counts entries into the reconnecting phase, so a failed attempt that leads to
            // another one is counted again.
            reconnections += phase == RealtimePhase::reconnecting ? 1 : 0;
        });
        testing::awaitTask(client->start({m_quietStream}));
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 5000);
        QCOMPARE(control("pings", {{"answer", false}}).json.value("stopped").toInt(), 1);
        // These two are published while the old socket may still carry frames, so they can arrive
        // now or be missed until the replay.
        publishQuiet(2);
        QTRY_COMPARE_WITH_TIMEOUT(reconnections, 1, 5000);
        // New sockets are deaf too: the client cannot get past authenticating, and tries again.
        QTRY_VERIFY_WITH_TIMEOUT(reconnections >= 2, 5000);
        QVERIFY(client->phase() != RealtimePhase::live);
        // Both outcomes are right at this point: nothing delivered yet, or both events in order.
        // Having just one of them, or a repeat, is not accepted.
        QVERIFY(sequences.isEmpty() || sequences == (QList<qint64>{1, 2}));
        QCOMPARE(control("pings", {{"answer", true}}).status, 200);
        publishQuiet(1);
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 5000);
        // The exact list shows that the replay filled in what was missed and did not deliver again
        // what had already arrived.
        QTRY_COMPARE_WITH_TIMEOUT(sequences, (QList<qint64>{1, 2, 3}), 5000);
        client->stop();
    }

    // 2,000 events with every fault mixed in and the socket broken every 200 events: each is delivered
    // once and in order, and every answer the game took is acknowledged to the player.
    void chaosLosesNothing() {
        RealtimeServer& realtime = m_service->realtime();
        realtime.setLogLimit(100'000); // replays must reach back; a snapshot would skip events by design
        QVERIFY(m_service->openTournamentGame(m_tournamentId));
        // Read after the game was opened, so the id is the one the running game uses.
        const QString sessionId =
            m_service->tournaments().byId(m_tournamentId)->gameSessions.value(m_accountId);
        const QString stream = QStringLiteral("game:") + sessionId;
        // Only %1 is replaced: a tournament id of t5 would give qi_t5_1.
        const QString question = QStringLiteral("qi_%1_1").arg(m_tournamentId);

        auto client = fastManager();
        QList<RealtimeEvent> delivered;
        connect(client.get(), &RealtimeManager::events, this,
                [&delivered](const RealtimeEvent& event) { delivered.append(event); });
        int reconnections = 0;
        connect(client.get(), &RealtimeManager::phaseChanged, this, [&reconnections](RealtimePhase phase) {
            reconnections += phase == RealtimePhase::reconnecting ? 1 : 0;
        });
        testing::awaitTask(client->start({stream}));
        // The client must be live before the faults start, so that the first events already meet a
        // subscribed socket.
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 5000);

        QCOMPARE(control("drop-every", {{"events", 200}}).status, 200);
        realtime.setServerTimeSkew(90'000);
        QStringList submitted;
        constexpr int kEvents = 2000;
        // The fault intervals 37, 23, 29 and 151 are different primes, so the faults keep meeting
        // in new combinations. At event 667, which is 23 times 29, a duplicate and a swap are
        // asked for together.
        for (int n = 1; n <= kEvents; ++n) {
            if (n % 37 == 0)
                realtime.skipNext();
            if (n % 23 == 0)
                realtime.duplicateNext(2);
            if (n % 29 == 0)
                realtime.swapNext();
            if (n % 151 == 0)
                realtime.sendNonJson();
            // From event 1200 up to 1399 the frames are also held for 5 ms, so some are still
            // waiting when a socket breaks.
            if (n == 1200)
                realtime.setEventDelay(5);
            if (n == 1400)
                realtime.setEventDelay(0);
            realtime.publish(stream, QStringLiteral("test.tick"), {{"n", n}});
            // Every 40th event sends an answer, 50 in all, from answer-40 to answer-2000. Some may
            // meet a broken socket, which is why the end compares with what the game took and not
            // with what was submitted.
            if (n % 40 == 0) {
                const QString requestId = QStringLiteral("answer-%1").arg(n);
                submitted.append(requestId);
                client->submitAnswer({{"kind", "ANSWER"}, {"optionKey", "a"}}, question, requestId,
                                     sessionId);
            }
            // Publishing is a direct call, so the event loop has to be given a turn for sockets,
            // timers and the client to work. Without these waits the 2,000 events would be
            // published in one go before the client read any.
            if (n % 5 == 0)
                QTest::qWait(1);
        }
        realtime.clearFaults();
        // Set once more after the clearing, so that the clock check at the end still finds 90
        // seconds.
        realtime.setServerTimeSkew(90'000);
        QTest::qWait(300); // answers still on their way are taken before the end is judged
        // The last sequence is read anew on each try, because outcomes of late answers add events
        // to the same stream.
        QTRY_VERIFY_WITH_TIMEOUT(
            !delivered.isEmpty() && delivered.last().sequence == realtime.lastSequence(stream), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 5000);

        QList<qint64> sequences;
        QList<int> ticks;
        QSet<QString> acknowledged;
        for (const RealtimeEvent& event : std::as_const(delivered)) {
            sequences.append(event.sequence);
            if (event.type == QLatin1String("test.tick"))
                ticks.append(event.payload.value("n").toInt());
            // A rejection is as good as an acceptance here: either tells the player what became of
            // the answer.
            if (event.type == QLatin1String("game.answer.accepted") ||
                event.type == QLatin1String("game.answer.rejected"))
                acknowledged.insert(event.payload.value("requestId").toString());
        }
        QList<qint64> everySequence;
        for (qint64 s = 1; s <= realtime.lastSequence(stream); ++s)
            everySequence.append(s);
        // One comparison with 1, 2, 3 and so on excludes a loss, a repeat and a wrong order
        // together. The list is longer than the ticks, since the game's own events share the
        // stream.
        QCOMPARE(sequences, everySequence);
        QList<int> everyTick;
        for (int n = 1; n <= kEvents; ++n)
            everyTick.append(n);
        QCOMPARE(ticks, everyTick);

        // Every answer that reached the game came back as an outcome; the rest never reached it, which the
        // game screen's acknowledgement check shows.
        const QStringList taken = realtime.answersTaken();
        // With no answer taken, the loop below would check nothing and still pass.
        QVERIFY(!taken.isEmpty());
        for (const QString& requestId : taken)
            QVERIFY2(acknowledged.contains(requestId), qPrintable(requestId));
        for (const QString& requestId : std::as_const(submitted)) {
            if (!acknowledged.contains(requestId))
                QVERIFY2(!taken.contains(requestId), qPrintable(requestId));
        }
        // A subset check: an acknowledged id that was never submitted would fail it.
        QVERIFY(QSet<QString>(submitted.begin(), submitted.end()).contains(acknowledged));

        // The chaos did happen: broken sockets, replays after gaps, a skewed clock.
        QVERIFY2(reconnections >= kEvents / 200 - 1, qPrintable(QString::number(reconnections)));
        // One subscription at the start and one per reconnection would make reconnections + 1.
        // Exceeding reconnections by more than ten shows that the client also subscribed again on
        // a working socket, as it does to fill the gaps left by the 54 skips.
        int subscriptions = 0;
        for (const QJsonObject& message : realtime.received())
            subscriptions += message.value("type").toString() == QLatin1String("stream.subscribe") ? 1 : 0;
        QVERIFY2(subscriptions > reconnections + 10, qPrintable(QString::number(subscriptions)));
        const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(client->serverClock().now());
        QVERIFY2(ahead >= 88 && ahead <= 92, qPrintable(QString::number(ahead)));
        client->stop();
    }
};

// A QCoreApplication is enough for sockets and timers. The Q_OBJECT class is defined in this .cpp,
// so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestRealtimeFaults)
#include "test_realtime_faults.moc"
