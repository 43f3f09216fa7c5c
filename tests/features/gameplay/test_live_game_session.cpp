// The live game screen's model against the devservice's game runtime over HTTP and a scripted realtime
// service: state reads and their coalescing, polling, answers and their acknowledgement, the result.
#include "await_task.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "fake_clock.h"
#include "gui_test_main.h"
#include "manual_timer.h"
#include "scripted_realtime_server.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_config.h"
#include "test_session.h"

#include "features/gameplay/game_picture_loader.h"
#include "features/gameplay/gameplay_api.h"
#include "features/gameplay/live_game_session.h"
#include "network/unexpected_errors.h"
#include "time/iso_date_time.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QMetaProperty>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace velmarisa;

// Drives a LiveGameSession through questions, answers, reveals and the result while the test
// itself moves the clock and fires the timers. State reads go over HTTP to a running devservice,
// whereas realtime messages are pushed by hand, so an answer sent here never reaches the game
// runtime and its effect must be queued as a reply or pushed as an event. The usual order is
// open(), then goLive(), then a queued reply, then the event, tick or refresh that makes the
// session read it. Reads are counted from the requests the devservice recorded. The stall, picture
// and client tests go below the session and use the API client or the picture loader directly.
Q_DECLARE_METATYPE(velmarisa::AnswerUiState)

namespace {

// A running devservice game of the demo player, and a session over it whose realtime side is scripted
// and whose clock and timers move only when the test says so.
struct Fixture {
    // Member order matters because destruction runs backwards: the model testers go before the
    // session whose models they watch, and the session goes before the context, the tokens, the
    // realtime server and the clock that it was given pointers to.
    devservice::DevService service;
    std::unique_ptr<DevHttp> http;
    // This is the device's clock. The devservice has its own, so advancing this one can take the
    // session past a deadline while the game on the service stays where it was.
    FakeClock clock{QDateTime::currentDateTimeUtc()};
    ScriptedRealtimeServer realtime;
    ScriptedTokenProvider tokens;
    // Both timer pointers only observe. The timers belong to the session, which receives them
    // through its settings, so the pointers are valid only as long as the session lives.
    ManualTimer* ticker = nullptr;
    ManualTimer* acknowledgement = nullptr;
    // The active game record as the service gave it. Tests take the session id and the streams
    // from it and compare the session's own record with it.
    QJsonObject record;
    QString tournamentId;
    QString sessionPath;
    std::unique_ptr<SessionContext> context;
    std::unique_ptr<LiveGameSession> session;
    std::unique_ptr<QAbstractItemModelTester> optionsTester;
    std::unique_ptr<QAbstractItemModelTester> chipsTester;
    // Number of the last pushed event. It is raised before use, so the first event carries 1 and
    // later ones keep growing.
    qint64 sequence = 0;

    // An empty resultLoader leaves the result to the gameplay client, and a short readTimeout lets
    // a test see a read time out without a long wait.
    explicit Fixture(std::function<QCoro::Task<QJsonObject>(QString)> resultLoader = {},
                     std::chrono::milliseconds readTimeout = GameplayApi::defaultTimeout) {
        if (service.listen() == 0)
            return;
        http = std::make_unique<DevHttp>(service.baseUrl());
        tokens.token = devAccessToken(*http);
        const QString accountId =
            service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id;
        // The start lies 600 seconds ahead and registration closes 60 seconds before it, that is
        // in 540 seconds. The game does not wait for either, because openTournamentGame opens it
        // at once. The three questions are what the counter text "1 из 3" relies on.
        devservice::Tournament tournament;
        tournament.title = QStringLiteral("Проверочный турнир");
        tournament.startAt = service.clock().now().addSecs(600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 3;
        tournament.answerSeconds = 30;
        tournament.playerIds = {accountId};
        tournament.bots = {{"Бот Аркадий", {}}};
        tournamentId = service.tournaments().add(tournament).id;
        service.openTournamentGame(tournamentId);
        // Read only after the game has been opened, because the record supplies the session id
        // from which the path of the state reads is built.
        record = service.activeGame(accountId);
        sessionPath = QStringLiteral("/v1/player/game-runtime/sessions/") + record["sessionId"].toString();

        LiveGameSessionSettings settings;
        settings.clock = &clock;
        // The raw pointer is taken before the move, since afterwards the local unique_ptr is
        // empty. The acknowledgement timer below follows the same pattern.
        auto tick = std::make_unique<ManualTimer>();
        ticker = tick.get();
        settings.ticker = std::move(tick);
        auto wait = std::make_unique<ManualTimer>();
        acknowledgement = wait.get();
        settings.acknowledgementTimer = std::move(wait);
        // The settings are built when the session asks for them, and the lambda refers to this
        // fixture, so the fixture must stay at its address. The callback returns 0 whatever it is
        // given, which keeps runs repeatable. The timer made here is not kept, so tests cannot
        // fire it.
        settings.realtimeSettings = [this] {
            return RealtimeManagerSettings{realtime.factory(), &clock, [](quint32) { return 0u; },
                                           std::make_unique<ManualTimer>()};
        };
        settings.resultLoader = std::move(resultLoader);
        settings.readTimeout = readTimeout;
        session = std::make_unique<LiveGameSession>(std::move(settings));
        // The testers check the row signals against the model's contents during the whole test and
        // report a broken sequence as a test failure, even in tests that never look at the rows
        // themselves.
        optionsTester = std::make_unique<QAbstractItemModelTester>(
            session->optionRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        chipsTester = std::make_unique<QAbstractItemModelTester>(
            session->mediaChipRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        context = testSession(service.port(), tokens);
        session->setSession(context.get());
        // With the record already set, the session does not have to look the game up.
        // aTournamentIdIsEnoughToJoin clears it again to take the other way in.
        session->setActiveGameRecord(record);
    }

    // Starts the screen and waits for its first read and its realtime connection.
    bool open() {
        session->start();
        // Waiting for refreshing() to be false would not be enough, because it may also be false
        // before the first read begins. The realtime manager has to exist as well. The limit of
        // ten seconds is real time, not the fake clock's.
        return QTest::qWaitFor([&] { return session->realtimeManager() && !session->refreshing(); }, 10000);
    }
    // Needs open() first, since the messages answer a connection that must already exist. The
    // authentication reply comes before the subscription reply, and the phase is checked at once
    // because pushed messages take effect without a wait. Going live starts another state read, so
    // settle() lets it finish before the test counts reads.
    bool goLive() {
        const QString now = formatIsoDateTime(clock.now());
        realtime.push(ScriptedRealtimeServer::authenticated(now));
        realtime.push(ScriptedRealtimeServer::subscribed(now));
        return session->phase() == RealtimePhase::live && settle();
    }
    // Waits until no state read runs.
    bool settle() {
        // Runs the real event loop, so HTTP answers arrive while the fake clock stands still.
        return QTest::qWaitFor([&] { return !session->refreshing(); }, 10000);
    }
    // Counts requests recorded since the service started, including those that got a queued,
    // failed or delayed answer. Tests therefore note the count before a step and compare the
    // difference.
    [[nodiscard]] int stateReads() const {
        return int(std::count_if(service.requests().begin(), service.requests().end(),
                                 [&](const auto& request) { return request.path == sessionPath; }));
    }
    // Gives an empty string when there is no state yet or the state has no question, so it can be
    // called between questions too.
    [[nodiscard]] QString instance() const {
        const QJsonObject state = session->sessionState().value_or(QJsonObject{});
        return state.value("question").toObject().value("questionInstanceId").toString();
    }
    // The event goes out on the first stream of the record. The payload is passed on as it is,
    // which lets a test name an older question or leave fields out.
    void push(const QString& type, const QJsonObject& payload) {
        realtime.push(
            ScriptedRealtimeServer::event(record["streams"][0].toString(), ++sequence, type, payload));
    }
    // One second on the device clock, then the ticker's step.
    void tickSeconds(int seconds) {
        // The steps are taken one by one and each read is finished before the next second. Twenty
        // seconds in a single jump would give the ticker one chance to poll, and overlapping reads
        // would be merged, so the counts would come out too low.
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1000);
            ticker->fire();
            settle();
        }
    }
    // Copies the last state and replaces only its question, so whatever changes afterwards is due
    // to the question. A state must have been read already, because the optional is dereferenced
    // without a check.
    [[nodiscard]] QJsonObject stateWith(const QJsonObject& question) const {
        QJsonObject state = *session->sessionState();
        state.insert("question", question);
        return state;
    }
    // Returns a copy, so a test can edit it freely and hand it to stateWith(). Like stateWith(),
    // it needs a state that has been read.
    [[nodiscard]] QJsonObject question() const {
        return session->sessionState()->value("question").toObject();
    }
    // The next state read answers with this state.
    void readNext(const QJsonObject& state) {
        // The reply serves one read and must be queued before that read starts. The read after it
        // gets the runtime's real state again.
        service.respondNext("GET", sessionPath, devservice::Reply::json(200, state));
    }
};

// Accepts connections and never finishes an answer: silent, or silent after the head of an answer whose
// body never comes.
struct StallingServer : QTcpServer {
    explicit StallingServer(bool sendHead) {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        QObject::connect(this, &QTcpServer::newConnection, this, [this, sendHead] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                if (sendHead)
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                        // The head promises 100 bytes of body but only the 13 bytes of
                        // {"sessionId": follow, so the client has a valid status and goes on
                        // waiting for the rest.
                        socket->readAll();
                        socket->write("HTTP/1.1 200 OK\r\ncontent-type: application/json\r\n"
                                      "content-length: 100\r\n\r\n{\"sessionId\":");
                    });
            }
        });
        // Port 0 lets the system choose a free port. The test reads it back with serverPort()
        // after checking that the server listens.
        listen(QHostAddress::LocalHost, 0);
    }
    // Lets a test prove that a read that timed out was not tried a second time.
    int connections = 0;
};

// Every property of the session with its value, by name.
QVariantMap propertyValues(const QObject& object) {
    QVariantMap values;
    const QMetaObject* meta = object.metaObject();
    // Starting at propertyOffset() leaves out what is inherited, such as objectName, so the map
    // holds only the properties the session class declares itself.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        values.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(&object));
    return values;
}

} // namespace

// Each test builds its fixture or server inside its own body, and QtTest runs that body again for
// each data row, so nothing carries over from one row to the next and tests may leave a game in
// whatever state they like.
class TestLiveGameSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks the screen in two stages. After open() the question is already shown from HTTP
    // although the channel is not live, so the connection still counts as lost. After goLive() the
    // loss is gone and a second read has been made, because something may have changed before the
    // subscription began.
    void theFirstReadShowsTheQuestion() {
        Fixture game;
        QVERIFY(game.open());
        QCOMPARE(game.stateReads(), 1);
        QCOMPARE(game.session->questionText(), QStringLiteral("Какая река самая длинная в Европе?"));
        QCOMPARE(game.session->options().size(), 4);
        // The letter shown to the player is Cyrillic while the key sent to the service is Latin:
        // the option at index 1 is shown as "Б" and has the key "b".
        QCOMPARE(game.session->options().at(1).toMap()["letter"].toString(), QStringLiteral("Б"));
        QCOMPARE(game.session->counterText(), QStringLiteral("1 из 3"));
        QVERIFY(game.session->connectionLost());
        QCOMPARE(game.session->realtimeManager()->ownerKey(), "player:" + game.tournamentId);
        QVERIFY(game.session->hasAnswerSeconds());
        QVERIFY(!game.session->timeUp());
        QCOMPARE(game.realtime.received("connection.auth").size(), 1);
        // Live: the subscription covers the record's streams, and going live reads once more.
        QVERIFY(game.goLive());
        QCOMPARE(game.stateReads(), 2);
        QCOMPARE(game.realtime.received("stream.subscribe")
                     .first()
                     .value("payload")
                     .toObject()
                     .value("streams")
                     .toArray()
                     .size(),
                 2);
        QVERIFY(!game.session->connectionLost());
    }

    // The columns are the event and its status, whether it names the current question, and the
    // answer state, acceptance and notice expected from it. An empty status means that the field
    // is left out of the payload.
    void answersAreJudgedByTheirAcknowledgement_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("sameInstance");
        QTest::addColumn<AnswerUiState>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("notice");
        const QString retry = QStringLiteral("Ответ не принят. Проверьте выбор и повторите.");
        QTest::newRow("accepted") << "game.answer.accepted"
                                  << "" << true << AnswerUiState::Locked << true << "";
        QTest::newRow("late") << "game.answer.rejected"
                              << "REJECTED_LATE" << true << AnswerUiState::Locked << false << "Время вышло";
        QTest::newRow("sealed") << "game.answer.rejected"
                                << "REJECTED_SEALED" << true << AnswerUiState::Locked << false
                                << "Приём ответов уже завершён";
        // Locked and accepted although the event is a rejection: an earlier answer to this
        // question already stands, so the player does have an answer that counts.
        QTest::newRow("already final") << "game.answer.rejected"
                                       << "REJECTED_ALREADY_FINAL" << true << AnswerUiState::Locked << true
                                       << "Ответ на этот вопрос уже зафиксирован";
        // The one rejection here that makes the answer ready again, so the player can choose and
        // send once more. A status that is unknown or absent shows the same notice but keeps the
        // answer locked.
        QTest::newRow("invalid") << "game.answer.rejected"
                                 << "REJECTED_INVALID" << true << AnswerUiState::Ready << false << retry;
        QTest::newRow("unknown status") << "game.answer.rejected"
                                        << "REJECTED_WHY" << true << AnswerUiState::Locked << false << retry;
        QTest::newRow("no status") << "game.answer.rejected"
                                   << "" << true << AnswerUiState::Locked << false << retry;
        // An acknowledgement that names another question must not touch the current answer. It
        // stays Sending, with no notice, whether the late message is a rejection or an acceptance.
        QTest::newRow("an older question")
            << "game.answer.rejected"
            << "REJECTED_LATE" << false << AnswerUiState::Sending << false << "";
        QTest::newRow("accepted, older question") << "game.answer.accepted"
                                                  << "" << false << AnswerUiState::Sending << false << "";
    }
    void answersAreJudgedByTheirAcknowledgement() {
        QFETCH(QString, type);
        QFETCH(QString, status);
        QFETCH(bool, sameInstance);
        QFETCH(AnswerUiState, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, notice);
        Fixture game;
        QVERIFY(game.open());
        QVERIFY(game.goLive());
        QVERIFY(!game.session->mainActionEnabled());
        // A Cyrillic letter typed on the keyboard picks the option by its position: "в" is the
        // third letter, so the selected key is "c".
        QVERIFY(game.session->chooseByKey(QStringLiteral("в")));
        QCOMPARE(game.session->selectedOptionKey(), QStringLiteral("c"));
        QVERIFY(game.session->mainActionEnabled());
        // Request ids come from the clock in microseconds. One millisecond makes 1000 new values
        // available, so ids already given out while the clock stood still do not push this one out
        // of the range checked below.
        game.clock.advance(1);
        game.session->submit();
        QCOMPARE(game.session->answerState(), AnswerUiState::Sending);
        QCOMPARE(game.session->mainActionLabel(), QStringLiteral("Отправляем ответ…"));
        QVERIFY(!game.session->optionsEnabled());
        const QList<QJsonObject> sent = game.realtime.received("game.answer.submit");
        QCOMPARE(sent.size(), 1);
        // The clock's microseconds (just above them when already handed out in this process), then "-answer".
        const QString requestId = sent[0]["requestId"].toString();
        QVERIFY2(requestId.endsWith("-answer"), qPrintable(requestId));
        const qint64 clockMicros = game.clock.now().toMSecsSinceEpoch() * 1000;
        // The suffix "-answer" has 7 characters, and what remains is the number. A clock at
        // 1700000000000 ms gives 1700000000000000, and the stamp may exceed that by at most 999,
        // which still allows for ids already used within the same millisecond.
        const qint64 stamp = requestId.chopped(7).toLongLong();
        QVERIFY2(stamp >= clockMicros && stamp < clockMicros + 1000, qPrintable(requestId));
        // The whole payload is compared, so an additional field would fail the test just as a
        // missing one would.
        QCOMPARE(sent[0]["payload"].toObject(),
                 (QJsonObject{{"sessionId", game.record["sessionId"]},
                              {"questionInstanceId", game.instance()},
                              {"action", QJsonObject{{"kind", "ANSWER"}, {"optionKey", "c"}}}}));

        const int reads = game.stateReads();
        QJsonObject payload{
            {"questionInstanceId", sameInstance ? game.instance() : QStringLiteral("qi_old_1")}};
        if (!status.isEmpty())
            payload.insert("status", status);
        game.push(type, payload);
        // Checked before settle() on purpose: the answer must be judged by the event itself, not
        // by the state read that the event starts.
        QCOMPARE(game.session->answerState(), answer);
        QCOMPARE(game.session->answerAccepted(), accepted);
        QCOMPARE(game.session->notice(), notice);
        // The choice stays; it may be changed only while the answer is ready.
        QCOMPARE(game.session->selectedOptionKey(), QStringLiteral("c"));
        QCOMPARE(game.session->optionsEnabled(), answer == AnswerUiState::Ready);
        // Every event reads the state, whatever it was about.
        QVERIFY(game.settle());
        QCOMPARE(game.stateReads(), reads + 1);
    }

    // A rejected answer leaves a lock, a notice and a choice behind, and a question with a new
    // instance id must clear all three. The second half reads a lock from the service and expects
    // it to win although nothing is selected.
    void aNewQuestionResetsTheAnswer() {
        Fixture game;
        QVERIFY(game.open());
        QVERIFY(game.goLive());
        game.session->select(QStringLiteral("b"));
        game.session->submit();
        game.push("game.answer.rejected",
                  {{"questionInstanceId", game.instance()}, {"status", "REJECTED_LATE"}});
        QVERIFY(game.settle());
        QCOMPARE(game.session->notice(), QStringLiteral("Время вышло"));

        QJsonObject next = game.session->sessionState()->value("question").toObject();
        // Only the instance id changes, while the text and the options stay the same. The reset
        // can therefore come only from the id, which matters when two questions happen to look
        // alike.
        next.insert("questionInstanceId", "qi_next");
        game.service.respondNext("GET", game.sessionPath, devservice::Reply::json(200, game.stateWith(next)));
        testing::awaitTask(game.session->refresh());
        QCOMPARE(game.instance(), QStringLiteral("qi_next"));
        QCOMPARE(game.session->answerState(), AnswerUiState::Ready);
        QVERIFY(game.session->notice().isEmpty());
        QVERIFY(game.session->selectedOptionKey().isEmpty());

        // A lock on the service wins over anything the screen thinks.
        next.insert("ownAnswerStatus", "LOCKED");
        game.service.respondNext("GET", game.sessionPath, devservice::Reply::json(200, game.stateWith(next)));
        testing::awaitTask(game.session->refresh());
        QCOMPARE(game.session->answerState(), AnswerUiState::Locked);
        QVERIFY(game.session->answerAccepted());
        QCOMPARE(game.session->mainActionLabel(), QStringLiteral("Ответ принят"));
    }

    // Eleven events cause two reads. The first event starts a slow read, and the ten that arrive
    // meanwhile only mark that another is needed. Without that second read the screen could keep a
    // state older than the last event; with one read for each event the service would be flooded.
    void eventsDuringAReadCauseExactlyOneMoreRead() {
        Fixture game;
        QVERIFY(game.open());
        QVERIFY(game.goLive());
        const int reads = game.stateReads();
        // The delay of 600 ms is real time and has to outlast the wait of 150 ms below and the ten
        // pushes. Otherwise some events would arrive after the read and start reads of their own.
        game.service.delayNext("GET", game.sessionPath, 600);
        game.push("game.state", {});
        QVERIFY(game.session->refreshing());
        QTest::qWait(150); // the slow read is under way
        for (int i = 0; i < 10; ++i)
            game.push("game.state", {});
        QVERIFY(game.settle());
        QCOMPARE(game.stateReads(), reads + 2);
    }

    // A failed read raises a flag but leaves the question on the screen, and the next successful
    // read takes the flag down again. The refresh itself completes normally in both cases.
    void aFailedReadKeepsTheLastState() {
        Fixture game;
        QVERIFY(game.open());
        const QString question = game.session->questionText();
        game.service.failNext("GET", game.sessionPath, 503, "UNAVAILABLE");
        testing::awaitTask(game.session->refresh());
        QVERIFY(game.session->stateUnavailable());
        QCOMPARE(game.session->questionText(), question);
        testing::awaitTask(game.session->refresh());
        QVERIFY(!game.session->stateUnavailable());
    }

    // Four reads in 20 seconds means one poll every five seconds. While the channel is live,
    // events are trusted to bring changes, so polling resumes only when the deadline has clearly
    // passed and no event has said what followed.
    void theStateIsPolledOnlyWhenItMayBeStale_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("deadlineSeconds"); // from now; 0: none
        QTest::addColumn<int>("reads");           // in 20 seconds
        QTest::newRow("not live") << false << 30 << 4;
        QTest::newRow("live, no deadline") << true << 0 << 0;
        QTest::newRow("live, deadline ahead") << true << 30 << 0;
        QTest::newRow("live, deadline overdue") << true << -3 << 4;
    }
    void theStateIsPolledOnlyWhenItMayBeStale() {
        QFETCH(bool, live);
        QFETCH(int, deadlineSeconds);
        QFETCH(int, reads);
        Fixture game;
        QVERIFY(game.open());
        QJsonObject question = game.session->sessionState()->value("question").toObject();
        // The deadline is set by the device clock, which the ticks move. At 30 seconds ahead it
        // still has 10 left after 20 ticks, so that row never becomes overdue. At -3 it is overdue
        // from the start.
        if (deadlineSeconds == 0)
            question.remove("answerDeadline");
        else
            question.insert("answerDeadline", formatIsoDateTime(game.clock.now().addSecs(deadlineSeconds)));
        // The reply stands for up to 100 reads, far more than 20 ticks can cause. With a single
        // one, the first poll would bring back the runtime's own deadline and change what the row
        // tests.
        game.service.respondNext("GET", game.sessionPath,
                                 devservice::Reply::json(200, game.stateWith(question)), 100);
        // Going live performs a read itself and so picks up the queued state. Without it the test
        // has to refresh explicitly before it starts counting.
        if (live)
            QVERIFY(game.goLive());
        else
            testing::awaitTask(game.session->refresh());
        const int before = game.stateReads();
        game.tickSeconds(20);
        QCOMPARE(game.stateReads() - before, reads);
    }

    void aFinishedGameFetchesTheResult_data() {
        QTest::addColumn<bool>("loader");
        QTest::newRow("the gameplay client") << false;
        QTest::newRow("the result loader") << true;
    }
    // A state with the status FINISHED makes the session fetch the result, either through the
    // gameplay client or through the loader it was given. The rows run the same steps and differ
    // in who is asked.
    void aFinishedGameFetchesTheResult() {
        QFETCH(bool, loader);
        const QJsonObject result{{"standings", QJsonArray{QJsonObject{{"own", true}, {"place", 1}}}}};
        QStringList loaderTokens;
        // The cast gives both branches of the conditional a common type, as a lambda and nullptr
        // have none. The loader refers to result and loaderTokens, which are declared before the
        // fixture and so outlive the session that holds it.
        Fixture game(loader ? std::function<QCoro::Task<QJsonObject>(QString)>(
                                  [&](QString token) -> QCoro::Task<QJsonObject> {
                                      loaderTokens.append(token);
                                      co_return QJsonObject(result);
                                  })
                            : nullptr);
        QVERIFY(game.open());
        const QString resultPath = "/v1/player/game-runtime/tournaments/" + game.tournamentId + "/result";
        // The game is still running on the service: the result is refused, and the game view stays.
        game.service.respondNext("GET", game.sessionPath,
                                 devservice::Reply::json(200, {{"status", "FINISHED"}}));
        // Only the client can be refused by the service, so only that row goes through the failure
        // first. Both replies are then queued anew, because the first FINISHED state was used up
        // by the refused attempt.
        if (!loader) {
            testing::awaitTask(game.session->refresh());
            QVERIFY(game.session->stateUnavailable());
            QVERIFY(!game.session->hasResult());
            game.service.respondNext("GET", game.sessionPath,
                                     devservice::Reply::json(200, {{"status", "FINISHED"}}));
            game.service.respondNext("GET", resultPath, devservice::Reply::json(200, result));
        }
        testing::awaitTask(game.session->refresh());
        QVERIFY(game.session->hasResult());
        QCOMPARE(QJsonObject::fromVariantMap(game.session->result()), result);
        QVERIFY(!game.session->stateUnavailable());
        // The loader must have been called exactly once, with the token the provider currently
        // gives.
        if (loader)
            QCOMPARE(loaderTokens, QStringList{game.tokens.token});
        const auto& requests = game.service.requests();
        // Two requests for the client, the refused one and the one that was served. With a loader
        // the result path must not be asked at all.
        QCOMPARE(std::count_if(requests.begin(), requests.end(),
                               [&](const auto& request) { return request.path == resultPath; }),
                 loader ? 0 : 2);
        // A finished game is not polled any more.
        const int reads = game.stateReads();
        // Twelve seconds would hold two polls at one every five seconds, so an unchanged count
        // shows that polling has stopped.
        game.tickSeconds(12);
        QCOMPARE(game.stateReads(), reads);
    }

    // Every way of sending (the button, Enter) follows the main action's rule: nothing goes out once the
    // time is up.
    void anAnswerIsSentOnlyWhileTheMainActionIsEnabled_data() {
        // The offset is counted from the deadline: -5 is five seconds before it and 1 is one
        // second after it.
        QTest::addColumn<int>("secondsPastDeadline");
        QTest::addColumn<bool>("sent");
        QTest::newRow("in time") << -5 << true;
        QTest::newRow("time is up") << 1 << false;
    }
    void anAnswerIsSentOnlyWhileTheMainActionIsEnabled() {
        QFETCH(int, secondsPastDeadline);
        QFETCH(bool, sent);
        Fixture game;
        QVERIFY(game.open());
        QVERIFY(game.goLive());
        QVERIFY(game.session->chooseByKey(QStringLiteral("1")));
        // With 30 seconds left, the clock moves on by 25000 or 31000 ms. The ticker is not fired,
        // so the rule has to be worked out from the clock at the moment of asking and not from the
        // last tick.
        game.clock.advance((game.session->answerSeconds() + secondsPastDeadline) * 1000);
        QCOMPARE(game.session->mainActionEnabled(), sent);
        // Called even when the action is disabled. submit() must refuse by itself, since the
        // keyboard reaches it without going through the button.
        game.session->submit();
        QCOMPARE(game.realtime.received("game.answer.submit").size(), sent ? 1 : 0);
        QCOMPARE(game.session->answerState(), sent ? AnswerUiState::Sending : AnswerUiState::Ready);
    }

    // When the five seconds end without an acknowledgement, the session reads the state instead of
    // guessing. If the service shows a lock, the answer arrived. If not, the answer becomes ready
    // again with a notice asking the player to send it once more.
    void anUnacknowledgedAnswerIsCheckedAfterFiveSeconds_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<AnswerUiState>("answer");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("reads");
        QTest::newRow("nothing came back")
            << "none" << AnswerUiState::Ready << "Не получили подтверждение. Отправьте ответ ещё раз." << 1;
        QTest::newRow("the service locked it") << "locked" << AnswerUiState::Locked << "" << 1;
        QTest::newRow("accepted in time") << "accepted" << AnswerUiState::Locked << "" << 1;
    }
    void anUnacknowledgedAnswerIsCheckedAfterFiveSeconds() {
        QFETCH(QString, meanwhile);
        QFETCH(AnswerUiState, answer);
        QFETCH(QString, notice);
        QFETCH(int, reads);
        Fixture game;
        QVERIFY(game.open());
        QVERIFY(game.goLive());
        game.session->select(QStringLiteral("a"));
        game.session->submit();
        QVERIFY(game.acknowledgement->isActive());
        QCOMPARE(game.acknowledgement->delay(), std::chrono::milliseconds(5000));
        // The acceptance and the read it causes are finished before the count is taken, so that
        // read is not mistaken for one made by the timer.
        if (meanwhile == QLatin1String("accepted")) {
            game.push("game.answer.accepted", {{"questionInstanceId", game.instance()}});
            QVERIFY(game.settle());
        }
        // The runtime never saw the answer, because the realtime side is scripted. The lock has to
        // be written into the next state by hand.
        if (meanwhile == QLatin1String("locked")) {
            QJsonObject question = game.session->sessionState()->value("question").toObject();
            question.insert("ownAnswerStatus", "LOCKED");
            game.service.respondNext("GET", game.sessionPath,
                                     devservice::Reply::json(200, game.stateWith(question)));
        }
        const int before = game.stateReads();
        // Stands for the five seconds running out. The timer is fired in each row, so the accepted
        // one also shows that a late timer changes nothing and reads nothing.
        QVERIFY(game.acknowledgement->fire());
        QVERIFY(game.settle());
        QTRY_COMPARE(game.session->answerState(), answer);
        QCOMPARE(game.session->notice(), notice);
        // An answer that came back in time needs no read.
        QCOMPARE(game.stateReads() - before, meanwhile == QLatin1String("accepted") ? 0 : reads);
    }

    // Without streams there is nothing to subscribe to, so no realtime manager may be created.
    // open() cannot be used here, since it waits for that manager. The test waits for the error
    // flag instead.
    void aRecordWithoutStreamsIsAStateError() {
        Fixture game;
        QJsonObject record = game.record;
        record.remove("streams");
        game.session->setActiveGameRecord(record);
        game.session->start();
        QVERIFY(QTest::qWaitFor([&] { return game.session->stateUnavailable(); }, 10000));
        QVERIFY(!game.session->realtimeManager());
    }

    void aTournamentIdIsEnoughToJoin() {
        Fixture game;
        // Removes the record the fixture has set, so that the tournament id is the only thing the
        // session knows. It must then fetch the same record itself and still read the state only
        // once.
        game.session->setActiveGameRecord({});
        game.session->setTournamentId(game.tournamentId);
        QVERIFY(game.open());
        QCOMPARE(QJsonObject::fromVariantMap(game.session->activeGame()), game.record);
        QCOMPARE(game.stateReads(), 1);
    }

    void comingBackToTheForegroundReconnectsAndReads() {
        Fixture game;
        QVERIFY(game.open());
        const int reads = game.stateReads();
        // Leaving the foreground must not read anything. Coming back must read once, because
        // events may have been missed in between.
        game.session->setApplicationState(Qt::ApplicationInactive);
        QCOMPARE(game.stateReads(), reads);
        game.session->setApplicationState(Qt::ApplicationActive);
        QVERIFY(game.settle());
        QCOMPARE(game.stateReads(), reads + 1);
        // Not live: the manager reconnects at once.
        QCOMPARE(game.session->phase(), RealtimePhase::reconnecting);
        QCOMPARE(game.session->realtimeManager()->attempt(), 1);
    }

    void aPictureIsFetchedWithTheTokenOnceThereIsOne_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<GamePictureLoader::Status>("outcome");
        QTest::newRow("served") << 200 << GamePictureLoader::Status::Ready;
        QTest::newRow("refused") << 403 << GamePictureLoader::Status::Failed;
    }
    void aPictureIsFetchedWithTheTokenOnceThereIsOne() {
        // The status is what the stub answers with. Both rows expect the same single request, and
        // only a served picture may leave bytes in the loader.
        QFETCH(int, status);
        QFETCH(GamePictureLoader::Status, outcome);
        StubService stub;
        const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQV"
                                                      "R42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
        stub.on("/media/val.png", StubService::Reply{status, png, "image/png"});
        ScriptedTokenProvider tokens;
        const auto context = testSession(quint16(QUrl(stub.baseUrl()).port()), tokens);
        GamePictureLoader loader;
        loader.setSession(context.get());
        loader.setUrl(QUrl(stub.baseUrl() + "/media/val.png"));
        // Real time in which a request sent too early would reach the stub. Without the wait, the
        // empty list would prove nothing.
        QTest::qWait(50);
        QVERIFY(stub.requests().isEmpty()); // no token yet
        QCOMPARE(loader.status(), GamePictureLoader::Status::Idle);

        // The address was already set, so the token is the last thing the loader needs and the
        // fetch begins here.
        loader.setToken(QStringLiteral("token-7"));
        QTRY_COMPARE(loader.status(), outcome);
        QCOMPARE(stub.requests().size(), 1);
        QCOMPARE(stub.requests().first().header("authorization"), QByteArray("Bearer token-7"));
        QCOMPARE(loader.data(), outcome == GamePictureLoader::Status::Ready ? png : QByteArray());
        // A fresher token for the same picture fetches nothing more.
        loader.setToken(QStringLiteral("token-8"));
        // The same check covers the refused picture: a new token does not make the loader try
        // again after a 403.
        QTest::qWait(50);
        QCOMPARE(stub.requests().size(), 1);
    }

    // The image becomes the question's picture, and the other media become chips in their original
    // order. The image stands between the two others here, so the split cannot depend on its being
    // first.
    void mediaSplitIntoThePictureAndChips() {
        Fixture game;
        QVERIFY(game.open());
        QJsonObject question = game.session->sessionState()->value("question").toObject();
        question.insert("media", QJsonArray{QJsonObject{{"kind", "AUDIO"}, {"url", "/m/a.mp3"}},
                                            QJsonObject{{"kind", "IMAGE"}, {"url", "/m/p.png"}},
                                            QJsonObject{{"kind", "TABLE"}, {"fileName", "t.csv"}}});
        game.service.respondNext("GET", game.sessionPath,
                                 devservice::Reply::json(200, game.stateWith(question)));
        testing::awaitTask(game.session->refresh());
        // The relative address from the state is joined to the service's base address.
        QCOMPARE(game.session->pictureUrl(), QUrl(game.service.baseUrl() + "/m/p.png"));
        QCOMPARE(game.session->lastToken(), game.tokens.token);
        // Audio without a file name gets the general label "Материал", whereas the table shows its
        // own name "t.csv".
        QCOMPARE(game.session->mediaChipRows()->rows(),
                 (QList<MediaChipRow>{{"audiotrack", "Материал"}, {"table_chart", "t.csv"}}));
        // Reads the same values through the model's roles, which is the way a view gets them.
        const QModelIndex first = game.session->mediaChipRows()->index(0);
        QCOMPARE(first.data(MediaChipRow::IconRole).toString(), QStringLiteral("audiotrack"));
        QCOMPARE(first.data(MediaChipRow::LabelRole).toString(), QStringLiteral("Материал"));
    }

    // The view keeps an option's button (its focus, its animations) unless that option really changed.
    void optionRowsChangeOnlyWhereTheyDiffer_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("resets");
        QTest::addColumn<QString>("changed"); // the rows of each dataChanged, "first-last"
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("standings");
        QTest::newRow("a tick") << "tick" << 0 << "" << 0 << 0 << false;
        QTest::newRow("the same state read again") << "same state" << 0 << "" << 0 << 0 << false;
        // Option "b" is chosen beforehand, so choosing "c" clears row 1 and marks row 2. The two
        // rows are neighbours and are announced as the single range "1-2".
        QTest::newRow("another option chosen") << "choose" << 0 << "1-2" << 0 << 0 << false;
        // Sending and acceptance together may announce only the chosen row, and only once. The
        // other options look the same while they cannot be clicked.
        QTest::newRow("the answer accepted") << "accepted" << 0 << "1-1" << 0 << 0 << false;
        QTest::newRow("the standings moved") << "standings" << 0 << "" << 0 << 0 << true;
        QTest::newRow("an option's text corrected") << "text" << 0 << "2-2" << 0 << 0 << false;
        QTest::newRow("one more option") << "more" << 0 << "" << 1 << 0 << false;
        QTest::newRow("one option fewer") << "fewer" << 0 << "" << 0 << 1 << false;
        // A new instance id resets the rows even though the options are identical, because buttons
        // of the old question must not live on in the new one. A reveal resets them too, to an
        // empty list.
        QTest::newRow("a new question") << "new question" << 1 << "" << 0 << 0 << false;
        QTest::newRow("a reveal") << "reveal" << 1 << "" << 0 << 0 << false;
    }
    void optionRowsChangeOnlyWhereTheyDiffer() {
        QFETCH(QString, step);
        QFETCH(int, resets);
        QFETCH(QString, changed);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(bool, standings);
        Fixture game;
        QVERIFY(game.open());
        // A deadline well ahead: the tick reads nothing.
        QJsonObject question = game.question();
        question.insert("answerDeadline", formatIsoDateTime(game.clock.now().addSecs(30)));
        game.readNext(game.stateWith(question));
        QVERIFY(game.goLive());
        // Done before the spies exist, so that the signal of this first choice is not counted
        // among the changes of the step.
        game.session->select(QStringLiteral("b"));
        const QJsonObject state = *game.session->sessionState();
        AnswerOptionRows* rows = game.session->optionRows();
        QCOMPARE(rows->rowCount(), 4);

        QSignalSpy resetSpy(rows, &QAbstractItemModel::modelReset);
        QSignalSpy changedSpy(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy insertedSpy(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removedSpy(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy standingsSpy(game.session.get(), &LiveGameSession::standingsChanged);
        // Kept in line with the steps that edit the options, because the rows are compared with
        // this list at the end.
        QJsonArray options = question.value("answerOptions").toArray();
        if (step == "tick") {
            const int reads = game.stateReads();
            game.tickSeconds(3);
            QCOMPARE(game.stateReads(), reads);
        } else if (step == "same state") {
            game.readNext(state);
            testing::awaitTask(game.session->refresh());
        } else if (step == "choose") {
            game.session->select(QStringLiteral("c"));
        } else if (step == "accepted") {
            game.session->submit();
            // The state queued for the read that follows the event says nothing of a lock, as the
            // runtime never got the answer. The row must stay locked all the same, so a read must
            // not undo an acceptance already received.
            game.readNext(state);
            game.push("game.answer.accepted", {{"questionInstanceId", game.instance()}});
            QVERIFY(game.settle());
        } else if (step == "standings") {
            QJsonObject moved = state;
            // Only the place and the standings differ from the last state. The standings signal
            // must be sent and the option rows must stay silent.
            moved.insert("ownPlace", 7);
            moved.insert("standings", QJsonArray{QJsonObject{{"place", 1}, {"displayName", "Бот Аркадий"}}});
            game.readNext(moved);
            testing::awaitTask(game.session->refresh());
        } else if (step == "text" || step == "more" || step == "fewer") {
            if (step == "text")
                options[2] = QJsonObject{{"key", "c"}, {"text", "Обь"}};
            else if (step == "more")
                options.append(QJsonObject{{"key", "e"}, {"text", "Днепр"}});
            else
                options.removeLast();
            question.insert("answerOptions", options);
            game.readNext(game.stateWith(question));
            testing::awaitTask(game.session->refresh());
        } else if (step == "new question") {
            question.insert("questionInstanceId", "qi_next");
            game.readNext(game.stateWith(question));
            testing::awaitTask(game.session->refresh());
        } else if (step == "reveal") {
            QJsonObject reveal = state;
            // A reveal arrives without a current question, which is why the rows have to become
            // empty.
            reveal.remove("question");
            reveal.insert("reveal", QJsonObject{{"outcome", "CORRECT"}, {"earnedPoints", 2}});
            game.readNext(reveal);
            testing::awaitTask(game.session->refresh());
        }

        QCOMPARE(resetSpy.size(), resets);
        QStringList changedRows;
        // The first two arguments of dataChanged are the top left and bottom right index. A change
        // of row 2 alone gives "2-2", and no signal at all gives an empty string.
        for (const QList<QVariant>& signal : changedSpy) {
            changedRows.append(QStringLiteral("%1-%2")
                                   .arg(signal.at(0).toModelIndex().row())
                                   .arg(signal.at(1).toModelIndex().row()));
        }
        QCOMPARE(changedRows.join(','), changed);
        QCOMPARE(insertedSpy.size(), inserted);
        QCOMPARE(removedSpy.size(), removed);
        // Only whether the signal came is checked, not how often, since a step may lead to more
        // than one.
        QCOMPARE(standingsSpy.size() > 0, standings);
        // Whatever changed, the rows say what the state and the answer say.
        const QList<AnswerOptionRow>& now = rows->rows();
        // The local list still holds the four options of the old question here, so the comparison
        // below would not apply.
        if (step == "reveal") {
            QVERIFY(now.isEmpty());
            return;
        }
        QCOMPARE(now.size(), options.size());
        // Checks contents as well as signals: a model that stayed silent but kept an old text
        // would pass the counts above and fail here.
        for (int i = 0; i < now.size(); ++i) {
            QCOMPARE(now[i].key, options.at(i).toObject().value("key").toString());
            QCOMPARE(now[i].text, options.at(i).toObject().value("text").toString());
            QCOMPARE(now[i].letter, QString(optionLetter(i)));
            QCOMPARE(now[i].selected, now[i].key == game.session->selectedOptionKey());
        }
        if (step == "accepted") {
            QVERIFY(now[1].locked);
            QCOMPARE(now[1].accessibleName, now[1].text + QStringLiteral(", ответ принят"));
            QVERIFY(!now[0].locked);
            QCOMPARE(now[0].accessibleName, now[0].text);
        }
    }

    // A late answer is locked but was not accepted: the option must not say that it was.
    void aLockedAnswerIsAnnouncedAsAcceptedOnlyWhenItWas_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("late") << "REJECTED_LATE"
                              << "";
        QTest::newRow("already final") << "REJECTED_ALREADY_FINAL"
                                       << ", ответ принят";
    }
    void aLockedAnswerIsAnnouncedAsAcceptedOnlyWhenItWas() {
        QFETCH(QString, status);
        QFETCH(QString, suffix);
        Fixture game;
        QVERIFY(game.open());
        QVERIFY(game.goLive());
        game.session->select(QStringLiteral("a"));
        game.session->submit();
        // Both statuses lock the option, so the lock alone does not tell them apart. Only the
        // acceptance decides whether the suffix is spoken.
        game.push("game.answer.rejected", {{"questionInstanceId", game.instance()}, {"status", status}});
        QVERIFY(game.settle());
        const AnswerOptionRow chosen = game.session->optionRows()->rows().at(0);
        QVERIFY(chosen.locked);
        QCOMPARE(chosen.accessibleName, chosen.text + suffix);
        // The roles must agree with the row, because a view reads the accessible name and the lock
        // through them.
        const QModelIndex index = game.session->optionRows()->index(0);
        QCOMPARE(index.data(AnswerOptionRow::AccessibleNameRole).toString(), chosen.accessibleName);
        QCOMPARE(index.data(AnswerOptionRow::LockedRole).toBool(), true);
        QCOMPARE(index.data(AnswerOptionRow::OptionKeyRole).toString(), QStringLiteral("a"));
    }

    // A tick announces only `ticked`; every value that a tick changes must be announced by it, or the view
    // would keep drawing the old one.
    void aTickAnnouncesOnlyWhatCountsTime() {
        Fixture game;
        QVERIFY(game.open());
        QJsonObject question = game.question();
        // Five seconds let the ticks below cross the deadline, which is when the most values
        // change at once.
        question.insert("answerDeadline", formatIsoDateTime(game.clock.now().addSecs(5)));
        game.readNext(game.stateWith(question));
        QVERIFY(game.goLive());
        // With an option chosen, the main action is enabled before the ticks and can be seen to
        // switch off when the time is up.
        game.session->select(QStringLiteral("a"));
        QVERIFY(game.session->optionsEnabled());
        const QVariantMap before = propertyValues(*game.session);
        QSignalSpy changed(game.session.get(), &LiveGameSession::changed);
        QSignalSpy ticked(game.session.get(), &LiveGameSession::ticked);
        QSignalSpy standings(game.session.get(), &LiveGameSession::standingsChanged);
        const int reads = game.stateReads();
        // Past the deadline, but not so far that the state counts as stale.
        game.tickSeconds(6);
        QCOMPARE(game.stateReads(), reads);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(standings.size(), 0);
        QCOMPARE(ticked.size(), 6);
        QVERIFY(game.session->timeUp());

        const QVariantMap after = propertyValues(*game.session);
        const QMetaObject* meta = game.session->metaObject();
        QStringList moved;
        // Takes each property that moved and looks up its notify signal. A property that depends
        // on the time but announces itself through another signal fails here by name, before a
        // view can show an old value.
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (after.value(it.key()) == it.value())
                continue;
            moved.append(it.key());
            const QMetaProperty property = meta->property(meta->indexOfProperty(qPrintable(it.key())));
            QCOMPARE(property.notifySignal().name(), QByteArray("ticked"));
        }
        moved.sort();
        // The list is exact in both directions: a new property that moves with the time must be
        // added, and one that has stopped moving is noticed.
        QCOMPARE(moved, (QStringList{"answerSeconds", "mainActionEnabled", "mainActionLabel",
                                     "optionsEnabled", "timeUp", "timerAccessibleLabel"}));
    }

    void betweenQuestionsNothingCanBeAnswered() {
        Fixture game;
        QVERIFY(game.open());
        // Kept because the state with the reveal has no question in it. The session must still
        // show the text it remembers.
        const QString asked = game.session->questionText();
        // A reveal without a current question: the card, the remembered question, no options.
        game.service.respondNext("GET", game.sessionPath,
                                 devservice::Reply::json(200, {{"status", "RUNNING"},
                                                               {"reveal", QJsonObject{{"outcome", "CORRECT"},
                                                                                      {"earnedPoints", 2}}},
                                                               {"automaticProgression", true},
                                                               {"remainingQuestionCount", 0}}));
        testing::awaitTask(game.session->refresh());
        QVERIFY(game.session->hasReveal());
        QCOMPARE(game.session->questionText(), asked);
        QVERIFY(game.session->options().isEmpty());
        QCOMPARE(game.session->revealTitle(), QStringLiteral("Верно!"));
        // With automatic progression and no questions remaining, the label announces the results
        // instead of a next question.
        QCOMPARE(game.session->mainActionLabel(), QStringLiteral("Итоги турнира…"));
        QVERIFY(!game.session->mainActionEnabled());
        // Neither question nor reveal: waiting, no timer, never time up.
        game.service.respondNext("GET", game.sessionPath,
                                 devservice::Reply::json(200, {{"status", "RUNNING"}}));
        testing::awaitTask(game.session->refresh());
        // With the reveal gone as well, the remembered question is dropped and the waiting text
        // takes its place. There is no deadline either, so the time must not count as up.
        QCOMPARE(game.session->questionText(), QStringLiteral("Ожидаем следующий вопрос…"));
        QVERIFY(game.session->options().isEmpty());
        QVERIFY(!game.session->hasAnswerSeconds());
        QVERIFY(!game.session->timeUp());
        QVERIFY(!game.session->chooseByKey(QStringLiteral("1")));
    }

    void gameRuntimeReadsGiveUpWhenTheServiceStalls_data() {
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("sendHead");
        // Two kinds of stall times three reads give six rows. The second kind matters because a
        // limit that covered only the wait for the head would let a missing body hang for good.
        for (const bool sendHead : {false, true}) {
            for (const char* read : {"active", "state", "result"}) {
                QTest::addRow("%s, %s", read, sendHead ? "body never comes" : "no answer")
                    << QString::fromLatin1(read) << sendHead;
            }
        }
    }
    void gameRuntimeReadsGiveUpWhenTheServiceStalls() {
        QFETCH(QString, read);
        QFETCH(bool, sendHead);
        StallingServer server(sendHead);
        QVERIFY(server.isListening());
        GameplayApi api(localConfig(server.serverPort()), testHttp(), std::chrono::milliseconds(200));
        QCoro::Task<QJsonObject> task = read == "active"  ? api.active("token-1")
                                        : read == "state" ? api.state("session-1", "token-1")
                                                          : api.result("t-1", "token-1");
        // The client gives up after 200 ms, and the outer limit of 5000 ms only guards the test.
        // The wide gap makes sure that the error comes from the client. The task is moved because
        // it cannot be copied.
        QVERIFY_THROWS_EXCEPTION(TimeoutError, testing::awaitTask(std::move(task), 5000));
        QCOMPARE(server.connections, 1);
    }

    // A state read that never answers fails in time; the next refresh runs and reads the state again.
    void aStateReadThatNeverAnswersDoesNotStopTheRefresh() {
        // The timeout of 300 ms is real time and is far below the delay of 120 seconds, so the
        // read can end only by giving up.
        Fixture game({}, std::chrono::milliseconds(300));
        QVERIFY(game.open());
        QVERIFY(game.session->hasState());
        const int reads = game.stateReads();
        game.service.delayNext("GET", game.sessionPath, 120'000);
        // The timeout must not escape from refresh(). It shows as an unavailable state, and
        // refreshing() has to be false again, since a flag left set would hold back later reads.
        QVERIFY_THROWS_NO_EXCEPTION(testing::awaitTask(game.session->refresh(), 5000));
        QCOMPARE(game.stateReads(), reads + 1);
        QVERIFY(game.session->stateUnavailable());
        QVERIFY(!game.session->refreshing());

        // The delay applied to one read only, so this one is answered normally and clears the
        // error.
        QVERIFY_THROWS_NO_EXCEPTION(testing::awaitTask(game.session->refresh(), 5000));
        QCOMPARE(game.stateReads(), reads + 2);
        QVERIFY(!game.session->stateUnavailable());
        QCOMPARE(game.session->questionText(), QStringLiteral("Какая река самая длинная в Европе?"));
    }

    // Separates the two kinds of failure a caller has to expect: a refusal by the service is a
    // GameplayFailure, while an answer that succeeds but cannot be read as an object is a
    // DecodeError.
    void theGameplayClientRefusesAndRejects() {
        Fixture game;
        GameplayApi api(localConfig(game.service.port()), testHttp());
        const QString sessionId = game.record["sessionId"].toString();
        QCOMPARE(testing::awaitTask(api.state(sessionId, game.tokens.token))["sessionId"].toString(),
                 sessionId);
        game.service.failNext("GET", game.sessionPath, 404, "GAME_SESSION_NOT_FOUND");
        QVERIFY_THROWS_EXCEPTION(GameplayFailure,
                                 testing::awaitTask(api.state(sessionId, game.tokens.token)));
        const QString resultPath = "/v1/player/game-runtime/tournaments/" + game.tournamentId + "/result";
        // Nothing is queued here. The runtime itself refuses, because the game is still being
        // played.
        QVERIFY_THROWS_EXCEPTION(GameplayFailure,
                                 testing::awaitTask(api.result(game.tournamentId, game.tokens.token)));
        // Status 200 with valid JSON, but an array where an object is expected, so neither the
        // status nor the parser alone would catch it.
        game.service.respondNext("GET", resultPath, devservice::Reply{200, {}, "[]"});
        QVERIFY_THROWS_EXCEPTION(DecodeError,
                                 testing::awaitTask(api.result(game.tournamentId, game.tokens.token)));
    }
};

// The include of the moc file after this line has to stay: the class with Q_OBJECT is defined in a
// source file and not in a header, so its generated code must be compiled together with it.
VELMARISA_GUI_TEST_MAIN(TestLiveGameSession)
#include "test_live_game_session.moc"
