/*
 * Drives a RealtimeManager through connecting, authentication, subscription, delivery, loss and
 * stop, without a network or real delays. A test typically builds a Fixture, starts the manager,
 * pushes server messages and then reads what came out: events, phases, acknowledgements, cursors
 * and diagnostics. A push is handled before it returns, so results are compared at once, while the
 * clock and the back-off move only by hand. Order matters: saved cursors are set before start(),
 * and the server must push authenticated before subscribed to bring the manager to the live phase.
 */
#include "await_task.h"
#include "diagnostics_capture.h"
#include "fake_clock.h"
#include "manual_timer.h"
#include "scripted_realtime_server.h"
#include "scripted_token_provider.h"

#include "diagnostics/qa_diagnostics.h"
#include "network/api_failures.h"
#include "realtime/realtime_manager.h"
#include "time/iso_date_time.h"

#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;
using namespace std::chrono_literals;

namespace {

const QString owner = QStringLiteral("player:t-1");
const QString game = QStringLiteral("game:t-1");
const QString chat = QStringLiteral("chat:t-1");

using Sequences = QList<qint64>;

// A manager over the scripted server, with a fake clock, a hand-fired reconnect timer and a random source
// that gives the highest allowed value unless a test picks otherwise.
struct Fixture {
    DiagnosticsCapture diagnostics;
    FakeClock clock;
    ScriptedRealtimeServer server;
    ScriptedTokenProvider tokens;
    std::shared_ptr<MemoryRealtimeCursorStore> store = std::make_shared<MemoryRealtimeCursorStore>();
    std::function<quint32(quint32)> pick = [](quint32 highest) { return highest; };
    // Holds the upper bound of each draw, whether for a request id (1048575) or a back-off delay
    // (500, 1000 and so on), so last() right after a loss is the delay's cap.
    QList<quint32> randomBounds;
    // Owned by the manager once the constructor has moved it in, so this pointer dangles after
    // manager.reset().
    ManualTimer* timer = nullptr;
    // Declared after the clock, server and tokens it is handed, so it is destroyed before them.
    std::unique_ptr<RealtimeManager> manager;
    QList<RealtimeEvent> delivered;
    QList<RealtimePhase> phases;

    Fixture() {
        auto reconnectTimer = std::make_unique<ManualTimer>();
        timer = reconnectTimer.get();
        RealtimeManagerSettings settings{server.factory(), &clock,
                                         [this](quint32 highest) {
                                             // Reads pick at the time of the draw, so a test can
                                             // swap it while the manager runs. The captured this
                                             // also means that a Fixture must stay where it was
                                             // built.
                                             randomBounds.append(highest);
                                             return pick(highest);
                                         },
                                         std::move(reconnectTimer)};
        manager = std::make_unique<RealtimeManager>(
            owner, store, tokens, QUrl("ws://realtime.test/v1/realtime"), std::move(settings));
        // The first listener on events, so it records an event before any listener that a test
        // adds later; Qt calls slots in the order of connection.
        QObject::connect(manager.get(), &RealtimeManager::events,
                         [this](const RealtimeEvent& event) { delivered.append(event); });
        QObject::connect(manager.get(), &RealtimeManager::phaseChanged,
                         [this](RealtimePhase phase) { phases.append(phase); });
    }

    void start(const QStringList& streams = {game}) { testing::awaitTask(manager->start(streams)); }
    // authenticated makes the manager send its subscription, and subscribed confirms it. The
    // second push is needed for live: after the first alone the phase is subscribing.
    void goLive(const QStringList& streams = {game}) {
        start(streams);
        server.push(ScriptedRealtimeServer::authenticated());
        server.push(ScriptedRealtimeServer::subscribed());
    }

    [[nodiscard]] Sequences deliveredSequences() const {
        Sequences sequences;
        for (const RealtimeEvent& event : delivered)
            sequences.append(event.sequence);
        return sequences;
    }
    [[nodiscard]] Sequences acks() const {
        Sequences sequences;
        for (const QJsonObject& ack : server.received("stream.ack"))
            sequences.append(ack["payload"]["sequence"].toInteger());
        return sequences;
    }
    // The afterSequence of every replay request: each subscription after the first, naming one stream.
    [[nodiscard]] Sequences replays() const {
        Sequences sequences;
        // mid(1) skips the subscription sent on connecting. With cursor 4 and events 5, 6, 8 one
        // more follows, asking from 6, and the result is {6}. It assumes a single connection,
        // since a reconnection would subscribe again.
        for (const QJsonObject& subscribe : server.received("stream.subscribe").mid(1)) {
            const QJsonArray streams = subscribe["payload"]["streams"].toArray();
            if (streams.size() != 1)
                return {-1}; // not a replay request
            sequences.append(streams[0]["afterSequence"].toInteger());
        }
        return sequences;
    }
    // -1 stands for a stream the manager has no cursor for, apart from a real cursor at 0.
    [[nodiscard]] qint64 cursor(const QString& streamId) const {
        for (const StreamCursor& cursor : manager->cursors()) {
            if (cursor.streamId == streamId)
                return cursor.sequence;
        }
        return -1;
    }
    [[nodiscard]] QStringList eventNames(const QString& prefix) const {
        QStringList names;
        // The lines keep the order in which they were recorded, so a test can compare the whole
        // sequence of names and notice an extra or missing event.
        for (const QString& line : diagnostics.lines()) {
            const QString name = QJsonDocument::fromJson(line.toUtf8())["event"].toString();
            if (name.startsWith(prefix))
                names.append(name);
        }
        return names;
    }
    [[nodiscard]] QList<QJsonObject> scheduled() const {
        return diagnostics.events(QStringLiteral("realtime.reconnect_scheduled"));
    }
};

QJsonObject streamEntry(const QString& streamId, qint64 afterSequence) {
    return {{"streamId", streamId}, {"afterSequence", afterSequence}};
}

} // namespace

class TestRealtimeManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QaDiagnostics::configure(AppConfig(QUrl("http://127.0.0.1:1"), QUrl("ws://127.0.0.1:1/v1/realtime"),
                                           AppEnvironment::development));
    }

    void authenticatesThenSubscribesFromTheSavedCursors() {
        Fixture f;
        // Three cursors test the filter: chat's 7 must be used, old:t-1 is not among the streams
        // started, and game's 99 belongs to another owner. So the subscription carries game from 0
        // and chat from 7.
        f.store->save(owner, chat, 7);
        f.store->save(owner, QStringLiteral("old:t-1"), 3);
        f.store->save(QStringLiteral("spectator:t-1"), game, 99);

        f.start({game, chat});
        QCOMPARE(f.phases, (QList{RealtimePhase::connecting, RealtimePhase::authenticating}));
        QCOMPARE(f.server.connectionCount(), 1);
        QCOMPARE(f.server.connection(0).url, QUrl("ws://realtime.test/v1/realtime"));
        const QList<QJsonObject> sent = f.server.received();
        QCOMPARE(sent.size(), qsizetype(1));
        // The clock's microseconds, or just above them when this process has handed them out already.
        const QStringList idParts = sent[0]["requestId"].toString().split('-');
        QCOMPARE(idParts.size(), 2);
        // The fake clock's time is taken in milliseconds, so these microseconds end in 000. The
        // process may have used that number for earlier ids, so anything up to 999 above it is
        // accepted.
        const qint64 clockMicros = f.clock.now().toMSecsSinceEpoch() * 1000;
        QVERIFY(idParts[0].toLongLong() >= clockMicros && idParts[0].toLongLong() < clockMicros + 1000);
        QCOMPARE(idParts[1], QStringLiteral("1048575"));
        // The requestId is copied from the message itself, since its two parts were checked above;
        // the rest must match exactly, with no extra key.
        QCOMPARE(sent[0], (QJsonObject{{"protocolVersion", 1},
                                       {"type", "connection.auth"},
                                       {"requestId", sent[0]["requestId"]},
                                       {"payload",
                                        QJsonObject{{"accessToken", "token-1"}, {"appVersion", "1.1.7"}}}}));
        QCOMPARE(f.randomBounds, QList<quint32>{1'048'575});

        f.server.push(ScriptedRealtimeServer::authenticated());
        QCOMPARE(f.manager->phase(), RealtimePhase::subscribing);
        const QList<QJsonObject> subscribe = f.server.received("stream.subscribe");
        QCOMPARE(subscribe.size(), qsizetype(1));
        QCOMPARE(subscribe[0]["protocolVersion"].toInt(), 1);
        QVERIFY(QRegularExpression("^\\d+-\\d+$").match(subscribe[0]["requestId"].toString()).hasMatch());
        QCOMPARE(subscribe[0]["payload"].toObject(),
                 (QJsonObject{{"streams", QJsonArray{streamEntry(game, 0), streamEntry(chat, 7)}}}));

        f.server.push(ScriptedRealtimeServer::subscribed());
        QCOMPARE(f.manager->phase(), RealtimePhase::live);
        QCOMPARE(f.eventNames("realtime."), (QStringList{"realtime.start", "realtime.connected",
                                                         "realtime.subscribe", "realtime.live"}));
        const QJsonObject started = f.diagnostics.events("realtime.start").value(0);
        QCOMPARE(started["streamCount"].toInt(), 2);
        QCOMPARE(started["streamIds"].toString(), QStringLiteral("game:t-1,chat:t-1"));
        QCOMPARE(f.diagnostics.events("realtime.subscribe").value(0)["streams"].toString(),
                 QStringLiteral("game:t-1,chat:t-1"));
    }

    // Each row gives the saved cursor and the sequences pushed, then what must come out. The rule
    // under test: cursor + 1 is delivered and acknowledged, anything at or below the cursor is
    // dropped, and anything higher is not delivered but makes the manager ask for a replay from
    // the cursor.
    void deliversEachEventOnceInOrder_data() {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<qint64>("savedCursor");
        QTest::addColumn<Sequences>("incoming");
        QTest::addColumn<Sequences>("delivered");
        QTest::addColumn<Sequences>("replays");
        QTest::addColumn<qint64>("finalCursor");
        QTest::addColumn<RealtimePhase>("phase");

        QTest::newRow("first event of a new stream") << game << qint64(0) << Sequences{1} << Sequences{1}
                                                     << Sequences{} << qint64(1) << RealtimePhase::live;
        // 5 and 6 follow the cursor and move it to 6. 8 skips 7, so it is not delivered and a
        // replay after 6 is asked for. The phase is then recovering.
        QTest::newRow("5, 6, 8 after 4") << game << qint64(4) << Sequences{5, 6, 8} << Sequences{5, 6}
                                         << Sequences{6} << qint64(6) << RealtimePhase::recovering;
        // 8 is delivered once though it came twice, and only after 7. The gap is closed, but the
        // phase stays recovering until the service sends stream.subscribed.
        QTest::newRow("the replay brings 7, then 8 again")
            << game << qint64(4) << Sequences{5, 6, 8, 7, 8} << Sequences{5, 6, 7, 8} << Sequences{6}
            << qint64(8) << RealtimePhase::recovering;
        QTest::newRow("the replay repeats 6 first")
            << game << qint64(4) << Sequences{5, 6, 8, 6, 7, 8} << Sequences{5, 6, 7, 8} << Sequences{6}
            << qint64(8) << RealtimePhase::recovering;
        QTest::newRow("a repeated 6 after 6") << game << qint64(6) << Sequences{6} << Sequences{}
                                              << Sequences{} << qint64(6) << RealtimePhase::live;
        QTest::newRow("an old event") << game << qint64(6) << Sequences{2} << Sequences{} << Sequences{}
                                      << qint64(6) << RealtimePhase::live;
        // With the cursor at 4 both 6 and 7 skip 5. Each asks for a replay after 4, giving {4, 4},
        // and the cursor stays.
        QTest::newRow("each gap asks again, unmerged")
            << game << qint64(4) << Sequences{6, 7} << Sequences{} << Sequences{4, 4} << qint64(4)
            << RealtimePhase::recovering;
        // The saved 5 is not used, because start() was given only game. Event 1 is therefore new,
        // not old, and the stored cursor ends at 2, below the 5 it held.
        QTest::newRow("a stream nobody subscribed to starts at 0")
            << QStringLiteral("side:t-1") << qint64(5) << Sequences{1, 2} << Sequences{1, 2} << Sequences{}
            << qint64(2) << RealtimePhase::live;
    }
    void deliversEachEventOnceInOrder() {
        QFETCH(QString, stream);
        QFETCH(qint64, savedCursor);
        QFETCH(Sequences, incoming);
        QFETCH(Sequences, delivered);
        QFETCH(Sequences, replays);
        QFETCH(qint64, finalCursor);
        QFETCH(RealtimePhase, phase);

        Fixture f;
        f.store->save(owner, stream, savedCursor);
        f.goLive();
        for (qint64 sequence : incoming)
            f.server.push(ScriptedRealtimeServer::event(stream, sequence));

        QCOMPARE(f.deliveredSequences(), delivered);
        // Every delivered event is acknowledged, and nothing else is.
        QCOMPARE(f.acks(), delivered);
        for (const QJsonObject& ack : f.server.received("stream.ack"))
            QCOMPARE(ack["payload"]["streamId"].toString(), stream);
        for (const RealtimeEvent& event : f.delivered) {
            QCOMPARE(event.streamId, stream);
            QCOMPARE(event.type, QStringLiteral("game.state"));
            QCOMPARE(event.payload, (QJsonObject{{"n", event.sequence}}));
        }
        QCOMPARE(f.replays(), replays);
        for (const QJsonObject& replay : f.diagnostics.events("realtime.replay"))
            QCOMPARE(replay["streamId"].toString(), stream);
        QCOMPARE(f.diagnostics.events("realtime.replay").size(), replays.size());
        QCOMPARE(f.cursor(stream), finalCursor);
        // The cursor is written to the store as well, so a manager started later for this owner
        // can resume from the same point.
        QCOMPARE(f.store->load(owner).value(stream), finalCursor);
        QCOMPARE(f.manager->phase(), phase);

        // The service confirms the replay: live again.
        f.server.push(ScriptedRealtimeServer::subscribed());
        QCOMPARE(f.manager->phase(), RealtimePhase::live);
    }

    // The clock does not move and the random part is always the same: the ids must still differ.
    void ownMessagesWithinOneClockTickHaveDistinctIds() {
        // Both sources of a request id stand still here: the clock is never advanced and pick
        // gives its bound. Only raising the first part past the last one used keeps the ids apart,
        // as the other part stays 1048575 throughout.
        Fixture f;
        f.goLive({game, chat});
        for (qint64 sequence = 1; sequence <= 5; ++sequence) {
            f.server.push(ScriptedRealtimeServer::event(game, sequence));
            f.server.push(ScriptedRealtimeServer::event(chat, sequence));
        }
        const QList<QJsonObject> sent = f.server.received();
        QCOMPARE(sent.size(), 12); // auth, subscribe, ten acks
        QSet<QString> ids;
        for (const QJsonObject& message : sent)
            ids.insert(message["requestId"].toString());
        QCOMPARE(ids.size(), sent.size());
    }

    void ignoresMessagesThatBreakTheirShape_data() {
        QTest::addColumn<QJsonObject>("message");
        // Each would be event 2 if it were read carelessly.
        const QJsonObject good = ScriptedRealtimeServer::event(game, 2);
        // Both helpers change a copy, so each row built with them differs from the good event in
        // one key alone and shows which check rejects it.
        auto with = [&](const QString& key, const QJsonValue& value) {
            QJsonObject changed = good;
            changed[key] = value;
            return changed;
        };
        auto without = [&](const QString& key) {
            QJsonObject changed = good;
            changed.remove(key);
            return changed;
        };
        QTest::newRow("sequence as text") << with("sequence", "2");
        // Rounded down this would be 2, the next number due.
        QTest::newRow("fractional sequence") << with("sequence", 2.5);
        QTest::newRow("sequence beyond exact numbers") << with("sequence", 1e300);
        QTest::newRow("payload is a list") << with("payload", QJsonArray{1});
        QTest::newRow("payload missing") << without("payload");
        QTest::newRow("streamId is a number") << with("streamId", 1);
        QTest::newRow("type missing") << without("type");
        QTest::newRow("type is a number") << with("type", 3);
        QTest::newRow("serverTime missing") << without("serverTime");
        QTest::newRow("serverTime is not a date-time") << with("serverTime", "soon");
        QTest::newRow("a notice without stream keys") << QJsonObject{{"type", "server.notice"}};
        QTest::newRow("snapshot with a textual base")
            << QJsonObject{{"type", "stream.snapshot"},
                           {"streamId", game},
                           {"baseSequence", "2"},
                           {"payload", QJsonObject{}},
                           {"serverTime", ScriptedRealtimeServer::defaultServerTime}};
        QTest::newRow("subscribed stamped with a bad time")
            << QJsonObject{{"type", "stream.subscribed"}, {"serverTime", "2025-13-45T99:00:00Z"}};
    }
    // Event 1 sets the cursor, so the message under test finds 2 as the next number due. After it
    // nothing may have moved. The good event 2 then confirms this: had the bad message been taken
    // as 2, the good one would be dropped as a repeat and the list would end at 1 or hold the
    // wrong event.
    void ignoresMessagesThatBreakTheirShape() {
        QFETCH(QJsonObject, message);
        Fixture f;
        f.goLive();
        f.server.push(ScriptedRealtimeServer::event(game, 1));
        f.server.push(message);

        QCOMPARE(f.deliveredSequences(), Sequences{1});
        QCOMPARE(f.acks(), Sequences{1});
        QCOMPARE(f.replays(), Sequences{});
        QCOMPARE(f.cursor(game), qint64(1));
        QCOMPARE(f.manager->phase(), RealtimePhase::live);
        // The single entry is the one from goLive(), so the badly stamped stream.subscribed was
        // not taken as a new confirmation.
        QCOMPARE(f.diagnostics.events("realtime.live").size(), qsizetype(1));
        QVERIFY(!f.timer->isActive());
        // The connection stays and the next good event flows.
        f.server.push(ScriptedRealtimeServer::event(game, 2));
        QCOMPARE(f.deliveredSequences(), (Sequences{1, 2}));
        QCOMPARE(f.server.connectionCount(), 1);
    }

    void snapshotsResetTheCursor_data() {
        QTest::addColumn<QJsonObject>("snapshot");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<RealtimePhase>("phase");

        const QJsonObject state{{"round", 3}, {"scores", QJsonArray{1, 2}}};
        QTest::newRow("object payload, below the cursor")
            << ScriptedRealtimeServer::snapshot(game, 10, state) << true << RealtimePhase::recovering;
        // A list as payload cannot be handed on as an event, so nothing is delivered, yet the
        // cursor still goes to 10 and the phase to recovering.
        QTest::newRow("payload that is no object")
            << ScriptedRealtimeServer::snapshot(game, 10, QJsonArray{}) << false << RealtimePhase::recovering;
        // Without a stamp the message leads to no delivery and no phase change, but the test
        // expects its base as the cursor all the same.
        QJsonObject unstamped = ScriptedRealtimeServer::snapshot(game, 10, state);
        unstamped.remove("serverTime");
        QTest::newRow("without serverTime") << unstamped << false << RealtimePhase::live;
    }
    void snapshotsResetTheCursor() {
        QFETCH(QJsonObject, snapshot);
        QFETCH(bool, delivered);
        QFETCH(RealtimePhase, phase);

        Fixture f;
        // The saved 12 lies above the snapshot's base of 10, so the cursor has to move backwards.
        // Without that, events 11 and 12 below would be dropped as old; with it both are delivered
        // and acknowledged.
        f.store->save(owner, game, 12);
        f.goLive();
        f.server.push(snapshot);

        QCOMPARE(f.cursor(game), qint64(10));
        QCOMPARE(f.store->load(owner).value(game), qint64(10));
        QCOMPARE(f.manager->phase(), phase);
        QCOMPARE(f.delivered.size(), qsizetype(delivered ? 1 : 0));
        if (delivered) {
            QCOMPARE(f.delivered[0],
                     (RealtimeEvent{game, 10, "stream.snapshot", snapshot["payload"].toObject()}));
            const QJsonObject recorded = f.diagnostics.events("realtime.snapshot").value(0);
            QCOMPARE(recorded["streamId"].toString(), game);
            QCOMPARE(recorded["sequence"].toInteger(), qint64(10));
        }
        QCOMPARE(f.acks(), Sequences{}); // snapshots are not acknowledged

        f.delivered.clear();
        f.server.push(ScriptedRealtimeServer::event(game, 11));
        f.server.push(ScriptedRealtimeServer::event(game, 12));
        QCOMPARE(f.deliveredSequences(), (Sequences{11, 12}));
        QCOMPARE(f.acks(), (Sequences{11, 12}));
    }

    void backOffGrowsToItsCapAndResetsOnceLive() {
        Fixture f;
        f.server.setRefusing(true);
        f.start();
        QCOMPARE(f.diagnostics.events("realtime.connect_error").value(0)["errorType"].toString(),
                 QStringLiteral("RealtimeTransportError"));

        // The cap doubles from 500 ms with each loss: the sixth gives 16000, and the seventh would
        // give 32000 but is held at 30000. pick returns the cap itself, so delay and cap are equal
        // here.
        const QList<qint64> caps{500, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
        for (int loss = 0; loss < caps.size(); ++loss) {
            QVERIFY(f.timer->isActive());
            QCOMPARE(f.timer->delay().count(), caps[loss]);
            const QJsonObject scheduled = f.scheduled().value(loss);
            QCOMPARE(scheduled["attempt"].toInt(), loss + 1);
            QCOMPARE(scheduled["delayMs"].toInteger(), caps[loss]);
            QCOMPARE(f.randomBounds.last(), quint32(caps[loss]));
            QCOMPARE(f.manager->phase(), RealtimePhase::reconnecting);
            // The last delay is left pending, to be fired once the server accepts again. That
            // makes eight attempts: one from start() and seven from the timer.
            if (loss + 1 < caps.size())
                QVERIFY(f.timer->fire()); // another refused attempt
        }
        QCOMPARE(f.server.connectionCount(), 8);
        // A reconnection goes through reconnecting, never through connecting again.
        QCOMPARE(f.phases.count(RealtimePhase::connecting), qsizetype(1));

        f.server.setRefusing(false);
        QVERIFY(f.timer->fire());
        QCOMPARE(f.manager->phase(), RealtimePhase::authenticating);
        f.server.push(ScriptedRealtimeServer::authenticated());
        QCOMPARE(f.manager->attempt(), 8); // only stream.subscribed resets the count
        f.server.push(ScriptedRealtimeServer::subscribed());
        QCOMPARE(f.manager->attempt(), 0);

        // Full jitter: the delay is what the random source gives below the cap.
        f.pick = [](quint32) { return 123u; };
        f.server.drop();
        // The count went back to 0 on going live, so this loss is attempt 1 again with the cap of
        // 500, not the ninth at 30000.
        QCOMPARE(f.randomBounds.last(), 500u);
        QCOMPARE(f.timer->delay(), 123ms);
        QCOMPARE(f.scheduled().last()["attempt"].toInt(), 1);
        QCOMPARE(f.scheduled().last()["delayMs"].toInteger(), qint64(123));

        // A second report of the same loss while the back-off is pending changes nothing.
        f.manager->onForeground();
        QCOMPARE(f.scheduled().size(), qsizetype(9));
        QCOMPARE(f.timer->delay(), 123ms);
    }

    void aFailedAttemptSchedulesAReconnection_data() {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("errorType");
        QTest::newRow("socket refused") << true << QStringLiteral("RealtimeTransportError");
        QTest::newRow("token refresh failed") << false << QStringLiteral("AuthFailure");
    }
    void aFailedAttemptSchedulesAReconnection() {
        QFETCH(bool, refused);
        QFETCH(QString, errorType);
        Fixture f;
        f.server.setRefusing(refused);
        // Here the socket is not refused but no token can be had, so the attempt fails before the
        // auth message. Both causes must lead to the same back-off.
        if (!refused)
            f.tokens.failure = std::make_exception_ptr(AuthFailure(QStringLiteral("INVALID_SESSION")));

        f.start(); // completes: the failure is not passed on
        QCOMPARE(f.server.received("connection.auth"), QList<QJsonObject>{});
        QCOMPARE(f.diagnostics.events("realtime.connect_error").size(), qsizetype(1));
        QCOMPARE(f.diagnostics.events("realtime.connect_error")[0]["errorType"].toString(), errorType);
        QCOMPARE(f.manager->phase(), RealtimePhase::reconnecting);
        QCOMPARE(f.scheduled().size(), qsizetype(1));
        QVERIFY(f.timer->isActive());

        f.server.setRefusing(false);
        f.tokens.failure = nullptr;
        QVERIFY(f.timer->fire());
        QCOMPARE(f.server.received("connection.auth").size(), qsizetype(1));
        QCOMPARE(f.manager->phase(), RealtimePhase::authenticating);
    }

    void foregroundReconnectsAtOnceUnlessLive_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("backOffPending");
        QTest::addColumn<QString>("phaseName");
        QTest::addColumn<bool>("reconnectsNow");
        QTest::newRow("live") << true << false << QStringLiteral("live") << false;
        QTest::newRow("authenticating") << false << false << QStringLiteral("authenticating") << true;
        // A back-off already pending is left to run: no new entry is scheduled and the timer keeps
        // its delay.
        QTest::newRow("back-off pending") << false << true << QStringLiteral("reconnecting") << false;
    }
    void foregroundReconnectsAtOnceUnlessLive() {
        QFETCH(bool, live);
        QFETCH(bool, backOffPending);
        QFETCH(QString, phaseName);
        QFETCH(bool, reconnectsNow);

        Fixture f;
        if (live)
            f.goLive();
        else
            f.start();
        if (backOffPending)
            f.server.drop();
        // Taken after a possible drop(), so the loss itself is not mistaken for something
        // onForeground() did.
        const qsizetype scheduledBefore = f.scheduled().size();
        const auto delayBefore = f.timer->delay();

        f.manager->onForeground();
        QCOMPARE(f.diagnostics.events("app.resumed").value(0)["realtimePhase"].toString(), phaseName);
        if (!reconnectsNow) {
            QCOMPARE(f.scheduled().size(), scheduledBefore);
            QCOMPARE(f.timer->delay(), delayBefore);
            QCOMPARE(f.server.connectionCount(), 1);
            return;
        }
        QCOMPARE(f.scheduled().size(), qsizetype(1));
        QCOMPARE(f.scheduled()[0]["delayMs"].toInteger(), qint64(0));
        QCOMPARE(f.timer->delay(), 0ms);
        // The reconnection runs through the timer even at a delay of 0, so it has to be fired by
        // hand. The old connection is closed and the new one starts over from authentication.
        QVERIFY(f.timer->fire());
        QCOMPARE(f.server.connectionCount(), 2);
        QVERIFY(f.server.connection(0).closed);
        QCOMPARE(f.server.connection(1).received.value(0)["type"].toString(),
                 QStringLiteral("connection.auth"));
    }

    void serverClockFollowsTheServiceTime() {
        Fixture f;
        f.start();
        const QDateTime local = f.clock.now();
        f.server.push(ScriptedRealtimeServer::authenticated(formatIsoDateTime(local.addSecs(90))));
        // The server clock runs at an offset to the local one, here +90 s. A deadline at +100 s is
        // therefore 10 s away, and one at +60 s has passed, which gives 0, not -30 s.
        QCOMPARE(f.manager->serverClock().now(), local.addSecs(90));
        QCOMPARE(f.manager->serverClock().remaining(local.addSecs(100)), 10'000ms);
        QCOMPARE(f.manager->serverClock().remaining(local.addSecs(60)), 0ms);
        // Every stamped message is observed, whatever its type; the latest one counts.
        f.clock.advance(5000);
        // The stamp is 30 s behind the clock as it stands after the advance, so the offset goes
        // from +90 s to -30 s.
        f.server.push(
            {{"type", "server.notice"}, {"serverTime", formatIsoDateTime(f.clock.now().addSecs(-30))}});
        QCOMPARE(f.manager->serverClock().now(), f.clock.now().addSecs(-30));
        // A stamp too far away to keep as an offset leaves the clock as it was; the message still counts.
        f.server.push(ScriptedRealtimeServer::authenticated(QStringLiteral("+999999-12-31T23:59:59.999Z")));
        QCOMPARE(f.manager->serverClock().now(), f.clock.now().addSecs(-30));
        // One subscription per authenticated message, two in all, shows that the far stamp did not
        // stop the second message from being acted on.
        QCOMPARE(f.server.received("stream.subscribe").size(), 2);
    }

    void submitsAnswersAndDeliversTheirVerdict_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("payload");
        QTest::newRow("accepted") << QStringLiteral("game.answer.accepted")
                                  << QJsonObject{{"questionInstanceId", "qi-7"}};
        QTest::newRow("rejected") << QStringLiteral("game.answer.rejected")
                                  << QJsonObject{{"questionInstanceId", "qi-7"}, {"status", "REJECTED_LATE"}};
    }
    void submitsAnswersAndDeliversTheirVerdict() {
        QFETCH(QString, type);
        QFETCH(QJsonObject, payload);
        Fixture f;
        f.goLive();
        const QJsonObject action{{"kind", "ANSWER"}, {"optionKey", "b"}};
        // The third argument is the caller's own request id. It is sent unchanged, unlike the ids
        // the manager makes for its other messages.
        f.manager->submitAnswer(action, "qi-7", "1741176000000000-answer", "session-3");

        const QList<QJsonObject> answers = f.server.received("game.answer.submit");
        QCOMPARE(answers.size(), qsizetype(1));
        QCOMPARE(answers[0], (QJsonObject{{"protocolVersion", 1},
                                          {"type", "game.answer.submit"},
                                          {"requestId", "1741176000000000-answer"},
                                          {"payload", QJsonObject{{"sessionId", "session-3"},
                                                                  {"questionInstanceId", "qi-7"},
                                                                  {"action", action}}}}));
        const QJsonObject recorded = f.diagnostics.events("game.answer_submit").value(0);
        QCOMPARE(recorded["sessionId"].toString(), QStringLiteral("session-3"));
        QCOMPARE(recorded["questionInstanceId"].toString(), QStringLiteral("qi-7"));

        // A verdict is an ordinary stream event: it takes sequence 1, is delivered with its type
        // and payload as they came, and is acknowledged.
        f.server.push(ScriptedRealtimeServer::event(game, 1, type, payload));
        QCOMPARE(f.delivered, (QList{RealtimeEvent{game, 1, type, payload}}));
        QCOMPARE(f.acks(), Sequences{1});
    }

    void answersWithoutASocketGoNowhere() {
        Fixture f;
        // start() was never called, so there is no connection to send on. The submission is still
        // recorded, and it must not open a connection by itself.
        f.manager->submitAnswer({{"kind", "ANSWER"}}, "qi-1", "1-answer", "session-1");
        QCOMPARE(f.diagnostics.events("game.answer_submit").size(), qsizetype(1));
        QCOMPARE(f.server.connectionCount(), 0);
    }

    void stopEndsEverything_data() {
        QTest::addColumn<bool>("backOffPending");
        QTest::newRow("while live") << false;
        QTest::newRow("while a back-off is pending") << true;
    }
    void stopEndsEverything() {
        QFETCH(bool, backOffPending);
        Fixture f;
        f.goLive();
        // A QPointer because the drop or the stop may delete the transport; it then reads as null
        // and the signals below are skipped.
        QPointer<ScriptedRealtimeTransport> transport = f.server.current();
        if (backOffPending)
            f.server.drop();

        f.manager->stop();
        QCOMPARE(f.manager->phase(), RealtimePhase::disconnected);
        QCOMPARE(f.phases.last(), RealtimePhase::disconnected);
        QCOMPARE(f.diagnostics.events("realtime.disconnected").size(), qsizetype(1));
        QVERIFY(f.server.connection(0).closed);
        QVERIFY(!f.timer->isActive());

        // Nothing the old socket says matters any more, and nothing brings the connection back.
        const qsizetype sentBefore = f.server.received().size();
        // Emitting on the transport itself imitates signals still coming from a connection that
        // was given up.
        if (transport) {
            Q_EMIT transport->messages(ScriptedRealtimeServer::event(game, 1));
            Q_EMIT transport->failed(QStringLiteral("realtime closed"));
        }
        f.manager->onForeground();
        f.manager->submitAnswer({{"kind", "ANSWER"}}, "qi-1", "1-answer", "session-1");
        QCOMPARE(f.delivered.size(), qsizetype(0));
        QVERIFY(!f.timer->isActive());
        // The one entry is from the drop before stop(); neither the late failure nor
        // onForeground() adds another.
        QCOMPARE(f.scheduled().size(), qsizetype(backOffPending ? 1 : 0));
        QCOMPARE(f.diagnostics.events("app.resumed").value(0)["realtimePhase"].toString(),
                 QStringLiteral("disconnected"));
        QCOMPARE(f.server.received().size(), sentBefore);
        QCOMPARE(f.server.connectionCount(), 1);
    }

    void aSupersededAttemptEndsQuietly() {
        Fixture f;
        f.server.holdNext();
        bool started = false;
        // start() cannot be awaited here, as it stays suspended while the connection is held. The
        // coroutine takes its data as parameters, which are copied into its frame; captures would
        // live in the lambda object, which is gone at the end of this statement while the
        // coroutine goes on.
        [](RealtimeManager* manager, QStringList streams, bool* done) -> QCoro::Task<> {
            co_await manager->start(std::move(streams));
            *done = true;
        }(f.manager.get(), QStringList{game}, &started);
        QCOMPARE(f.manager->phase(), RealtimePhase::connecting);

        // Back in the foreground before the socket opened: a new attempt replaces the held one.
        f.manager->onForeground();
        QVERIFY(f.timer->fire());
        QCOMPARE(f.server.connectionCount(), 2);
        QVERIFY(f.server.connection(0).closed);
        QCOMPARE(f.server.connection(1).received.value(0)["type"].toString(),
                 QStringLiteral("connection.auth"));

        // The replaced attempt's failure is its own business: no error, no further reconnection.
        QTRY_VERIFY(started);
        QCOMPARE(f.diagnostics.events("realtime.connect_error").size(), qsizetype(0));
        QCOMPARE(f.scheduled().size(), qsizetype(1));
        QVERIFY(!f.timer->isActive());
        QCOMPARE(f.manager->phase(), RealtimePhase::authenticating);
        QCOMPARE(f.server.connection(0).received, QList<QJsonObject>{});
    }

    void aListenerMayEndTheManagerDuringDelivery_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("stopped") << false;
        QTest::newRow("destroyed") << true;
    }
    void aListenerMayEndTheManagerDuringDelivery() {
        QFETCH(bool, destroy);
        Fixture f;
        f.goLive();
        // This listener runs after the Fixture's, so the event is recorded before the manager
        // ends. The manager is then in the middle of emitting: when control comes back to it, it
        // must notice that it was stopped or no longer exists before it touches its state or sends
        // the acknowledgement for event 1.
        QObject::connect(f.manager.get(), &RealtimeManager::events, [&f, destroy] {
            if (destroy)
                f.manager.reset();
            else
                f.manager->stop();
        });
        f.server.push(ScriptedRealtimeServer::event(game, 1));
        QCOMPARE(f.deliveredSequences(), Sequences{1});
        QCOMPARE(f.acks(), Sequences{}); // nothing is sent after the end
        // Holds for both rows: destroying the manager closes its connection just as stop() does.
        // The timer is not read here, because it may be gone together with the manager.
        QVERIFY(f.server.connection(0).closed);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeManager)
#include "test_realtime_manager.moc"
