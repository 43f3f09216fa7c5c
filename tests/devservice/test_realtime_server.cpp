// The service's realtime channel driven by the client's own manager over a loopback WebSocket: live events
// in order and acknowledged, replay after a cursor, a snapshot when the log no longer reaches back, the
// service clock, and refused connections.
#include "await_task.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "realtime/realtime_manager.h"
#include "scripted_token_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

using namespace devservice;
using velmarisa::RealtimeEvent;
using velmarisa::RealtimeManager;
using velmarisa::RealtimePhase;

// Each test and data row runs on a new service made by init(), with one tournament and two streams
// the player may follow. Tests publish directly on the service's RealtimeServer and read the
// result from a RealtimeManager; the refusals use a bare QWebSocket instead, because they need
// frames the manager would not send.
class TestRealtimeServer : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    ScriptedTokenProvider m_tokens;
    QString m_accountId;
    QString m_gameStream;
    QString m_tournamentStream;

    [[nodiscard]] QUrl socketUrl() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_service->port()));
    }

    // Without a store the manager starts with no cursor. A test that passes its own can put a
    // cursor in first, but must save it under "player:t", the name given to the manager here.
    std::unique_ptr<RealtimeManager>
    manager(std::shared_ptr<velmarisa::MemoryRealtimeCursorStore> store = {}) {
        if (!store)
            store = std::make_shared<velmarisa::MemoryRealtimeCursorStore>();
        return std::make_unique<RealtimeManager>(QStringLiteral("player:t"), store, m_tokens, socketUrl());
    }

    // Sends one frame on a raw socket and gives the first answer.
    QJsonObject exchange(QWebSocket& socket, const QString& frame) {
        // The spy is made before the frame is sent and lives for this one exchange, so its first
        // entry is the answer to this frame and not an older one.
        QSignalSpy answers(&socket, &QWebSocket::textMessageReceived);
        socket.sendTextMessage(frame);
        // Silence gives an empty object, which then fails the caller's comparison of the type.
        if (!answers.wait(5000))
            return {};
        return QJsonDocument::fromJson(answers.first().first().toString().toUtf8()).object();
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        DevHttp http(m_service->baseUrl());
        // The token comes from this service, so sign-in has to follow listen() and be repeated for
        // each new service.
        m_tokens.token = devAccessToken(http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_accountId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
        // A tournament whose game has not begun: its streams carry only what a test publishes.
        Tournament tournament;
        tournament.title = QStringLiteral("Вечерний блиц");
        tournament.startAt = m_service->clock().now().addSecs(3600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.playerIds = {m_accountId};
        // Makes gs_own the player's own session. A subscription to a session that is not the
        // player's, such as gs_other, is refused.
        tournament.gameSessions.insert(m_accountId, QStringLiteral("gs_own"));
        const QString id = m_service->tournaments().add(tournament).id;
        m_gameStream = QStringLiteral("game:gs_own");
        m_tournamentStream = QStringLiteral("tournament:") + id;
    }

    void liveEventsArriveInOrderAndAreAcknowledged() {
        // Moved before the client connects, so even its first messages carry the shifted time.
        m_service->clock().advance(90);
        auto client = manager();
        QList<RealtimeEvent> delivered;
        connect(client.get(), &RealtimeManager::events, this,
                [&delivered](const RealtimeEvent& event) { delivered.append(event); });
        testing::awaitTask(client->start({m_gameStream, m_tournamentStream}));
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 10000);

        RealtimeServer& realtime = m_service->realtime();
        // Sequences are counted per stream: the three events get 1 and 2 on the game stream and 1
        // on the tournament stream, yet they must be delivered in the order they were published.
        realtime.publish(m_gameStream, "game.question", {{"n", 1}});
        realtime.publish(m_tournamentStream, "tournament.standings", {{"n", 1}});
        realtime.publish(m_gameStream, "game.reveal", {{"n", 2}});
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 3, 10000);
        QCOMPARE(delivered.at(0).type, QStringLiteral("game.question"));
        QCOMPARE(delivered.at(0).sequence, 1);
        QCOMPARE(delivered.at(1).streamId, m_tournamentStream);
        QCOMPARE(delivered.at(2).sequence, 2);
        // An acknowledgement follows delivery over the socket, so it is waited for. It holds the
        // highest sequence seen on that stream: 2 for the game, 1 for the tournament.
        QTRY_COMPARE_WITH_TIMEOUT(realtime.acknowledged(m_accountId, m_gameStream), 2, 10000);
        QCOMPARE(realtime.acknowledged(m_accountId, m_tournamentStream), 1);

        // Every message carries the service's time, 90 seconds ahead of this machine.
        const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(client->serverClock().now());
        // The clock was moved by 90 seconds; two either way allow for rounding and the time a
        // message took.
        QVERIFY2(ahead >= 88 && ahead <= 92, qPrintable(QString::number(ahead)));
        client->stop();
    }

    void aDroppedSocketResumesFromTheCursor() {
        auto client = manager();
        QList<qint64> sequences;
        connect(client.get(), &RealtimeManager::events, this,
                [&sequences](const RealtimeEvent& event) { sequences.append(event.sequence); });
        testing::awaitTask(client->start({m_gameStream}));
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 10000);
        RealtimeServer& realtime = m_service->realtime();
        realtime.publish(m_gameStream, "game.tick", {{"n", 1}});
        // The first event must have arrived before the drop, so that the cursor stands at 1 and
        // the replay has a place to start from.
        QTRY_COMPARE_WITH_TIMEOUT(sequences.size(), 1, 10000);

        DevHttp control(m_service->baseUrl());
        const HttpAnswer dropped = control.postRaw("/__dev/realtime/drop", "{}", "application/json", {});
        QCOMPARE(dropped.status, 200);
        // One client is connected, so exactly one socket is closed.
        QCOMPARE(dropped.json.value("dropped").toInt(), 1);
        // Published while nobody listens: the reconnected client gets them by replay.
        realtime.publish(m_gameStream, "game.tick", {{"n", 2}});
        realtime.publish(m_gameStream, "game.tick", {{"n", 3}});
        // Both phases are awaited in turn, because waiting for live alone could be met by the old
        // connection before the client noticed the drop.
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::reconnecting, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(sequences, (QList<qint64>{1, 2, 3}), 10000);
        // The broken socket must no longer be counted next to the new one.
        QCOMPARE(realtime.authenticatedCount(), 1);
        client->stop();
    }

    void subscribingReplaysAfterTheCursorOrSendsASnapshot_data() {
        QTest::addColumn<qsizetype>("logLimit");
        QTest::addColumn<QList<qint64>>("expectedSequences");
        QTest::addColumn<QString>("firstType");
        // A log of ten holds all five events, so a client standing at 2 gets 3, 4 and 5.
        QTest::newRow("log reaches back") << qsizetype(10) << QList<qint64>{3, 4, 5} << "game.tick";
        // A log of two keeps only 4 and 5. Event 3 is gone, so replay would leave a gap after 2,
        // and one snapshot numbered 5 takes its place.
        QTest::newRow("log too short") << qsizetype(2) << QList<qint64>{5} << "stream.snapshot";
    }
    void subscribingReplaysAfterTheCursorOrSendsASnapshot() {
        QFETCH(qsizetype, logLimit);
        QFETCH(QList<qint64>, expectedSequences);
        QFETCH(QString, firstType);
        RealtimeServer& realtime = m_service->realtime();
        // The limit and the snapshot source are set before anything is published, so the log is
        // already cut when the client subscribes.
        realtime.setLogLimit(logLimit);
        realtime.setSnapshotSource([](const QString& streamId) { return QJsonObject{{"whole", streamId}}; });
        for (int i = 1; i <= 5; ++i)
            realtime.publish(m_gameStream, "game.tick", {{"n", i}});

        auto store = std::make_shared<velmarisa::MemoryRealtimeCursorStore>();
        // Puts the client at sequence 2 as if it had been here before; the name has to match the
        // one manager() uses.
        store->save(QStringLiteral("player:t"), m_gameStream, 2);
        auto client = manager(store);
        QList<RealtimeEvent> delivered;
        connect(client.get(), &RealtimeManager::events, this,
                [&delivered](const RealtimeEvent& event) { delivered.append(event); });
        testing::awaitTask(client->start({m_gameStream}));
        QTRY_COMPARE_WITH_TIMEOUT(client->phase(), RealtimePhase::live, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), expectedSequences.size(), 10000);
        QList<qint64> sequences;
        for (const RealtimeEvent& event : delivered)
            sequences.append(event.sequence);
        QCOMPARE(sequences, expectedSequences);
        QCOMPARE(delivered.first().type, firstType);
        if (firstType == QLatin1String("stream.snapshot"))
            QCOMPARE(delivered.first().payload.value("whole").toString(), m_gameStream);

        // Afterwards the stream goes on from where the client stands.
        realtime.publish(m_gameStream, "game.tick", {{"n", 6}});
        // The next number is 6 in both rows, which shows that a snapshot moves the cursor just as
        // replayed events do.
        QTRY_COMPARE_WITH_TIMEOUT(delivered.last().sequence, 6, 10000);
        client->stop();
    }

    void refusals_data() {
        QTest::addColumn<bool>("authenticateFirst");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("code");
        // %1 takes the stream id, so the rows using it differ in the stream alone.
        const QString streams = QStringLiteral(
            R"({"protocolVersion":1,"type":"stream.subscribe","requestId":"1-2","payload":{"streams":[{"streamId":"%1","afterSequence":0}]}})");
        QTest::newRow("not JSON") << false << "{nope"
                                  << "INVALID_MESSAGE";
        // Valid JSON, but without the protocol version, request id and payload that a message
        // needs.
        QTest::newRow("no envelope") << false << R"({"type":"connection.auth"})"
                                     << "INVALID_MESSAGE";
        QTest::newRow("unknown token")
            << false
            << R"({"protocolVersion":1,"type":"connection.auth","requestId":"1-2","payload":{"accessToken":"nope","appVersion":"1.1.7"}})"
            << "SESSION_EXPIRED";
        QTest::newRow("subscribe before auth") << false << streams.arg("game:x") << "NOT_AUTHENTICATED";
        QTest::newRow("someone else's game") << true << streams.arg("game:gs_other") << "STREAM_FORBIDDEN";
        // The stream is not one of the player's either, yet the expected code is INVALID_MESSAGE:
        // the form of the message is judged before the right to the stream.
        QTest::newRow("negative cursor")
            << true
            << R"({"protocolVersion":1,"type":"stream.subscribe","requestId":"1-2","payload":{"streams":[{"streamId":"game:x","afterSequence":-1}]}})"
            << "INVALID_MESSAGE";
    }
    void refusals() {
        QFETCH(bool, authenticateFirst);
        QFETCH(QString, frame);
        QFETCH(QString, code);
        QWebSocket socket;
        QSignalSpy opened(&socket, &QWebSocket::connected);
        socket.open(socketUrl());
        QVERIFY(opened.wait(5000));
        // Rows about subscribing rights need a socket that is already authenticated; the others
        // must be refused on a new one.
        if (authenticateFirst) {
            const QJsonObject auth{
                {"protocolVersion", 1},
                {"type", "connection.auth"},
                {"requestId", "1-1"},
                {"payload", QJsonObject{{"accessToken", m_tokens.token}, {"appVersion", "1.1.7"}}}};
            const QJsonObject answer =
                exchange(socket, QString::fromUtf8(QJsonDocument(auth).toJson(QJsonDocument::Compact)));
            QCOMPARE(answer.value("type").toString(), QStringLiteral("connection.authenticated"));
            // The answer repeats the request's id, which is how a client matches the two.
            QCOMPARE(answer.value("requestId").toString(), QStringLiteral("1-1"));
        }
        const QJsonObject answer = exchange(socket, frame);
        QCOMPARE(answer.value("type").toString(), QStringLiteral("error"));
        QCOMPARE(answer.value("code").toString(), code);
        // Refusals carry the service time too, even on a socket that never authenticated.
        QVERIFY(answer.value("serverTime").isString());
        QCOMPARE(m_service->realtime().acknowledgements().size(), 0);
    }
};

// No window is needed, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestRealtimeServer)
#include "test_realtime_server.moc"
