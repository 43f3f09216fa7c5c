// The spectator screen's model: the view each event replaces, its labels, title and leaders, the watch
// retried every 3 seconds, against a scripted service; then a running game watched end to end on the local
// service.
#include "await_task.h"
#include "demo_questions.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/audience/broadcast_session.h"
#include "features/tournaments/tournament_api.h"
#include "manual_timer.h"
#include "scripted_realtime_server.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_config.h"
#include "test_session.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// The three values belong together: the watch path contains the tournament id, and the stream id
// is what the stubbed watch answer hands back. Changing the id in one of them means changing it in
// all three.
const QString kTournament = QStringLiteral("t-42");
const QString kWatchPath = QStringLiteral("/v1/player/tournaments/t-42/watch");
const QString kStream = QStringLiteral("spectator:t-42");

// Builds a fraction with both parts as text, the form the leaderScores rows use for their exact
// scores.
QJsonObject exact(const char* numerator, const char* denominator) {
    return {{"numerator", numerator}, {"denominator", denominator}};
}

// Scores fall by one from 10, so leaderboard(6) holds 10, 9, 8, 7, 6, 5. Every row also carries a
// displayName, which would show up in the model if names were ever passed through.
QJsonArray leaderboard(int rows) {
    QJsonArray board;
    for (int i = 0; i < rows; ++i)
        board.append(QJsonObject{{"totalScore", 10 - i}, {"displayName", "Имя, которое не показывают"}});
    return board;
}

// Reads one column of the model, top to bottom, as text. The role is found by its name, as a QML
// delegate would find it, and numbers are compared through their string form, so a seed of 0
// becomes "0".
QStringList field(const QAbstractListModel* rows, const char* key) {
    // QHash::key() returns 0 for a role name the model does not have, which is Qt::DisplayRole, so
    // a misspelt key reads that role instead of failing here.
    const int role = rows->roleNames().key(key);
    QStringList values;
    for (int row = 0; row < rows->rowCount(); ++row)
        values.append(rows->data(rows->index(row), role).toString());
    return values;
}

} // namespace

// One object serves all test functions and data rows, so init() must reset whatever a test can
// change. The session is declared last and so is destroyed before the context, token provider and
// servers it was given.
class TestBroadcastSession : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_stub;
    std::unique_ptr<ScriptedRealtimeServer> m_realtime;
    ScriptedTokenProvider m_tokens;
    // Points at a live timer only between open() and the end of that session; open() sets it anew
    // for each test.
    ManualTimer* m_retry = nullptr; // owned by the session
    std::unique_ptr<SessionContext> m_context;
    std::unique_ptr<BroadcastSession> m_session;

    // Sets the stub's reply for the watch path. A test may call it again to change the answer to
    // later requests, as the retry test does once its failures are over.
    void watchAnswers(const QJsonObject& body, int status = 200) {
        m_stub->on(kWatchPath, StubService::Reply::json(status, body));
    }
    // A started session whose watch answers with the stream; waits for its socket.
    void open() {
        m_session = std::make_unique<BroadcastSession>();
        // The raw pointer is taken before ownership moves into the session, so that tests can look
        // at the timer and fire it by hand instead of waiting 3 real seconds.
        auto retry = std::make_unique<ManualTimer>();
        m_retry = retry.get();
        m_session->setRetryTimer(std::move(retry));
        m_context = testSession(quint16(QUrl(m_stub->baseUrl()).port()), m_tokens);
        m_session->setSession(m_context.get());
        // Settings are built afresh on each call because they own a timer through a unique_ptr and
        // cannot be handed out twice. The manual reconnect timer keeps a dropped connection in the
        // reconnecting phase until someone fires it.
        m_session->setRealtimeSettings([this] {
            RealtimeManagerSettings settings;
            settings.transportFactory = m_realtime->factory();
            settings.reconnectTimer = std::make_unique<ManualTimer>();
            return settings;
        });
        m_session->setTournamentId(kTournament);
        // Everything above has to be in place before start(). Nothing is awaited here: callers
        // wait for what they expect, a socket in openLive() or an armed retry timer in the failure
        // test.
        m_session->start();
    }
    // Takes a session all the way to the live phase. The watch request goes over real local HTTP
    // and needs a wait, but pushed frames take effect at once, so the phase can be checked
    // straight after the second push.
    void openLive() {
        watchAnswers({{"streamId", kStream}});
        open();
        // The server's answers are scripted, not automatic: the authenticated frame may be pushed
        // only after the client has sent its connection.auth.
        QTRY_COMPARE_WITH_TIMEOUT(m_realtime->received("connection.auth").size(), 1, 5000);
        m_realtime->push(ScriptedRealtimeServer::authenticated());
        m_realtime->push(ScriptedRealtimeServer::subscribed());
        QCOMPARE(m_session->manager()->phase(), RealtimePhase::live);
    }
    // Last sequence number sent. It is raised before use, so the first event of a test is number
    // 1, directly after the afterSequence of 0 the client subscribes with.
    qint64 m_sequence = 0;
    void pushView(const QJsonObject& view) {
        m_realtime->push(ScriptedRealtimeServer::event(kStream, ++m_sequence, "spectator.view", view));
    }

private Q_SLOTS:
    // Runs before each test function and again before each data row, giving every one new servers,
    // a working token, a call count of 0 and a sequence starting over.
    void init() {
        m_stub = std::make_unique<StubService>();
        m_realtime = std::make_unique<ScriptedRealtimeServer>();
        m_tokens.token = QStringLiteral("token-1");
        m_tokens.failure = nullptr;
        m_tokens.calls = 0;
        m_sequence = 0;
    }
    // The session goes first, while the scripted server and the stub it talks to still exist.
    void cleanup() {
        m_session.reset();
        m_realtime.reset();
        m_stub.reset();
    }

    void beforeTheFirstEventTheGameIsAwaited() {
        openLive();
        // With no event seen yet, the client asks for the stream from its beginning.
        const QJsonArray subscribed{QJsonObject{{"streamId", kStream}, {"afterSequence", 0}}};
        QCOMPARE(
            m_realtime->received("stream.subscribe").first().value("payload").toObject().value("streams"),
            QJsonValue(subscribed));
        QCOMPARE(m_session->manager()->ownerKey(), QStringLiteral("spectator:t-42"));
        // The label for "no event yet" differs from the one for a view whose phase is not
        // recognised, which eachEventReplacesTheView expects as "СИНХРОНИЗАЦИЯ".
        QCOMPARE(m_session->phaseLabel(), QStringLiteral("ОЖИДАНИЕ"));
        QVERIFY(!m_session->hasQuestion());
        QVERIFY(!m_session->hasLeaderboard());
        QVERIFY(m_session->leaders()->rowCount() == 0);
        QVERIFY(!m_session->resultAvailable());
        QCOMPARE(m_session->title(), QStringLiteral("Трансляция турнира"));
        QCOMPARE(m_session->connectionText(), QStringLiteral("Синхронизировано"));
        // The bearer of the watch request is the controller's token.
        QCOMPARE(m_stub->requests(kWatchPath).first().header("authorization"), QByteArray("Bearer token-1"));
    }

    void eachEventReplacesTheView_data() {
        QTest::addColumn<QJsonObject>("view");
        QTest::addColumn<QString>("phaseLabel");
        QTest::addColumn<QString>("question"); // empty: no question card
        // Here -1 and 0 differ: an empty leaderboard still shows its section with no rows, while a
        // missing or malformed one hides the section. Both give a row count of 0.
        QTest::addColumn<int>("leaders");      // -1: no leaders section
        QTest::addColumn<bool>("result");
        const QJsonObject question{{"text", "Какая река самая длинная в Европе?"}};
        QTest::newRow("question") << QJsonObject{{"phase", "QUESTION"},
                                                 {"question", question},
                                                 {"leaderboard", leaderboard(3)}}
                                  << "ИДЁТ ВОПРОС" << question.value("text").toString() << 3 << false;
        QTest::newRow("active") << QJsonObject{{"phase", "ACTIVE"}, {"question", question}} << "ИДЁТ ВОПРОС"
                                << question.value("text").toString() << -1 << false;
        // A question object with unusable text still counts as a question and gets a placeholder;
        // in the next row a question that is not an object gives no card at all.
        QTest::newRow("question without text")
            << QJsonObject{{"phase", "QUESTION"}, {"question", QJsonObject{{"text", 7}}}} << "ИДЁТ ВОПРОС"
            << "Вопрос скрыт" << -1 << false;
        QTest::newRow("question not an object")
            << QJsonObject{{"phase", "QUESTION"}, {"question", "текст"}} << "ИДЁТ ВОПРОС"
            << "" << -1 << false;
        QTest::newRow("intermission")
            << QJsonObject{{"phase", "INTERMISSION"}, {"leaderboard", QJsonArray{}}} << "ПЕРЕРЫВ"
            << "" << 0 << false;
        // Eight rows are sent and five expected: the model cuts the board to its first five.
        QTest::newRow("eight leaders")
            << QJsonObject{{"phase", "INTERMISSION"}, {"leaderboard", leaderboard(8)}} << "ПЕРЕРЫВ"
            << "" << 5 << false;
        QTest::newRow("leaderboard not a list")
            << QJsonObject{{"phase", "INTERMISSION"}, {"leaderboard", QJsonObject{}}} << "ПЕРЕРЫВ"
            << "" << -1 << false;
        QTest::newRow("finished") << QJsonObject{{"phase", "FINISHED"}, {"result", QJsonObject{}}}
                                  << "ЗАВЕРШЁН"
                                  << "" << -1 << true;
        // Any result other than null or a missing one counts as available, even false; the value
        // itself is not judged.
        QTest::newRow("result false") << QJsonObject{{"phase", "FINISHED"}, {"result", false}} << "ЗАВЕРШЁН"
                                      << "" << -1 << true;
        QTest::newRow("result null") << QJsonObject{{"phase", "FINISHED"}, {"result", QJsonValue::Null}}
                                     << "ЗАВЕРШЁН"
                                     << "" << -1 << false;
        // Phase names are matched exactly, so a lower-case name is treated like an unknown one.
        QTest::newRow("lower-case phase") << QJsonObject{{"phase", "question"}} << "СИНХРОНИЗАЦИЯ"
                                          << "" << -1 << false;
        QTest::newRow("unknown phase") << QJsonObject{{"phase", "PAUSED"}} << "СИНХРОНИЗАЦИЯ"
                                       << "" << -1 << false;
        QTest::newRow("phase not text") << QJsonObject{{"phase", 1}} << "СИНХРОНИЗАЦИЯ"
                                        << "" << -1 << false;
        QTest::newRow("no phase") << QJsonObject{{"round", 2}} << "СИНХРОНИЗАЦИЯ"
                                  << "" << -1 << false;
    }
    // The earlier view fills all four fields, so anything carried over would show in rows that
    // leave a field out. In "no phase", for example, the old question, four leaders and result
    // must all disappear.
    void eachEventReplacesTheView() {
        QFETCH(QJsonObject, view);
        QFETCH(QString, phaseLabel);
        QFETCH(QString, question);
        QFETCH(int, leaders);
        QFETCH(bool, result);
        openLive();
        // Whatever came before is gone: nothing of the previous view is merged in.
        pushView({{"phase", "QUESTION"},
                  {"question", QJsonObject{{"text", "Прежний вопрос"}}},
                  {"leaderboard", leaderboard(4)},
                  {"result", QJsonObject{}}});
        // Proves that the earlier view really arrived; without it the replacement check could pass
        // on an empty model.
        QCOMPARE(m_session->leaders()->rowCount(), 4);
        QSignalSpy changed(m_session.get(), &BroadcastSession::changed);
        pushView(view);
        // One event gives exactly one signal, so the screen never sees a half-replaced view.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_session->viewObject(), view);
        QCOMPARE(m_session->phaseLabel(), phaseLabel);
        QCOMPARE(m_session->hasQuestion(), !question.isEmpty());
        if (!question.isEmpty())
            QCOMPARE(m_session->questionText(), question);
        QCOMPARE(m_session->hasLeaderboard(), leaders >= 0);
        // Maps the "no section" marker -1 to 0 rows.
        QCOMPARE(m_session->leaders()->rowCount(), std::max(leaders, 0));
        QCOMPARE(m_session->resultAvailable(), result);
    }

    void leadersAreNumberedWithoutNames() {
        openLive();
        pushView({{"phase", "QUESTION"}, {"leaderboard", leaderboard(6)}});
        const QAbstractListModel* rows = m_session->leaders();
        // Ranks count from 1 and seeds from 0, so the first leader is "#1" with seed "0". The
        // sixth row, with a score of 5, is dropped.
        QCOMPARE(field(rows, "rank"), (QStringList{"#1", "#2", "#3", "#4", "#5"}));
        QCOMPARE(field(rows, "name"),
                 (QStringList{"Участник 1", "Участник 2", "Участник 3", "Участник 4", "Участник 5"}));
        QCOMPARE(field(rows, "seed"), (QStringList{"0", "1", "2", "3", "4"}));
        QCOMPARE(field(rows, "score"), (QStringList{"10", "9", "8", "7", "6"}));
    }

    void leaderScores_data() {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("score");
        // 7/3 is 2.333…, shown as "2,33"; the plain 2.3 would have given "2,3", so the text tells
        // which source was used.
        QTest::newRow("exact over plain")
            << QJsonObject{{"totalScore", 2.3}, {"totalScoreExact", exact("7", "3")}} << "2,33";
        // 1/8 is 0.125, a tie at the third decimal, and it rounds up to "0,13".
        QTest::newRow("scoreExact when totalScoreExact is absent")
            << QJsonObject{{"totalScore", 1}, {"scoreExact", exact("1", "8")}} << "0,13";
        // Once totalScoreExact is present and not null, scoreExact is no longer considered. If it
        // cannot be read, the plain score is next: "12,5" here, not the "1" that scoreExact would
        // give.
        QTest::newRow("totalScoreExact present but unreadable: plain")
            << QJsonObject{{"totalScore", 12.5},
                           {"totalScoreExact", exact("x", "1")},
                           {"scoreExact", exact("1", "1")}}
            << "12,5";
        QTest::newRow("a null totalScoreExact gives way to scoreExact")
            << QJsonObject{{"totalScore", 12.5},
                           {"totalScoreExact", QJsonValue::Null},
                           {"scoreExact", exact("1", "8")}}
            << "0,13";
        QTest::newRow("a text totalScoreExact is unreadable: plain")
            << QJsonObject{{"totalScore", 12.5}, {"totalScoreExact", "7/3"}, {"scoreExact", exact("1", "8")}}
            << "12,5";
        QTest::newRow("a numeric totalScoreExact is read as a number")
            << QJsonObject{{"totalScore", 12.5}, {"totalScoreExact", 2}, {"scoreExact", exact("1", "8")}}
            << "2";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give "-1,00". The expected "-1,01" needs rounding on the decimal digits, with ties going
        // away from zero.
        QTest::newRow("score when totalScore is absent") << QJsonObject{{"score", -1.005}} << "-1,01";
        // The fallback to score depends on the key being absent, not on its value, so the 4 is
        // ignored and a dash is shown. This is the opposite of how a null totalScoreExact behaves.
        QTest::newRow("a null totalScore counts as present")
            << QJsonObject{{"totalScore", QJsonValue::Null}, {"score", 4}} << "—";
        // Text is not converted to a number, even when it holds digits.
        QTest::newRow("nothing readable") << QJsonObject{{"totalScore", "12"}} << "—";
        QTest::newRow("empty row") << QJsonObject{} << "—";
    }
    void leaderScores() {
        QFETCH(QJsonObject, row);
        QFETCH(QString, score);
        openLive();
        // The second entry is not an object. It must still take up a row, with a dash for its
        // score, so that the rows after a bad entry would keep their rank.
        pushView({{"phase", "QUESTION"}, {"leaderboard", QJsonArray{row, "не строка таблицы"}}});
        const QAbstractListModel* rows = m_session->leaders();
        QCOMPARE(field(rows, "score"), (QStringList{score, QStringLiteral("—")}));
    }

    void titleAndIndicatorFollowTheConnection() {
        openLive();
        QVERIFY(m_session->synchronized());
        QSignalSpy changed(m_session.get(), &BroadcastSession::changed);
        // The reconnect timer is manual, so the session stays in this state while it is being
        // checked.
        m_realtime->drop();
        QCOMPARE(m_session->manager()->phase(), RealtimePhase::reconnecting);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(m_session->title(), QStringLiteral("Восстанавливаем эфир"));
        QCOMPARE(m_session->connectionText(), QStringLiteral("Подключение…"));
        QVERIFY(!m_session->synchronized());
        // A lost connection is shown through the title and indicator only; the error text is kept
        // for failures to get the stream.
        QVERIFY(m_session->connectionError().isEmpty());
        // The manager repairs the loss; the watch is not asked again.
        QVERIFY(!m_retry->isActive());
        QCOMPARE(m_stub->requests(kWatchPath).size(), 1);
    }

    void failuresToGetTheStreamAreRetriedEvery3Seconds_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("tokenFails");
        QTest::newRow("no streamId") << 200 << QJsonObject{} << false;
        QTest::newRow("streamId not text") << 200 << QJsonObject{{"streamId", 42}} << false;
        QTest::newRow("watch refused")
            << 409 << QJsonObject{{"code", "SPECTATING_UNAVAILABLE"}, {"message", "Нельзя"}} << false;
        // The watch answer is a good one here, so the token is the only possible cause of the
        // failure.
        QTest::newRow("no token") << 200 << QJsonObject{{"streamId", kStream}} << true;
    }
    void failuresToGetTheStreamAreRetriedEvery3Seconds() {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(bool, tokenFails);
        if (tokenFails)
            m_tokens.failure = std::make_exception_ptr(std::runtime_error("refresh refused"));
        watchAnswers(answer, status);
        open();
        // An armed timer marks the end of a failed attempt, which makes the checks after it free
        // of races.
        QTRY_VERIFY_WITH_TIMEOUT(m_retry->isActive(), 5000);
        QCOMPARE(m_retry->delay(), std::chrono::milliseconds(3000));
        QVERIFY(!m_session->connectionError().isEmpty());
        QCOMPARE(m_session->title(), QStringLiteral("Восстанавливаем эфир"));
        QCOMPARE(m_session->connectionText(), QStringLiteral("Подключение…"));
        // The manager is created only once a stream id is known, so a failed watch opens no
        // socket.
        QVERIFY(m_session->manager() == nullptr);
        QCOMPARE(m_realtime->connectionCount(), 0);

        // Again and again, without a limit.
        for (int attempt = 2; attempt <= 3; ++attempt) {
            // Created anew on each pass, before the timer fires, so it counts the signals of one
            // attempt only.
            QSignalSpy changed(m_session.get(), &BroadcastSession::changed);
            QVERIFY(m_retry->fire());
            QTRY_VERIFY_WITH_TIMEOUT(m_retry->isActive(), 5000);
            QCOMPARE(changed.size(), 1); // the screen redraws after each failed attempt
            QCOMPARE(m_tokens.calls, attempt);
            // A token is asked for on every attempt, but without one the watch request is never
            // sent. On the third attempt that gives 3 token calls and either 3 requests or none.
            QCOMPARE(m_stub->requests(kWatchPath).size(), tokenFails ? 0 : attempt);
        }

        // Once the stream is given, the error clears and the stream is followed.
        m_tokens.failure = nullptr;
        // Both causes of failure are removed before the timer fires, because the attempt it starts
        // reads them.
        watchAnswers({{"streamId", kStream}});
        QVERIFY(m_retry->fire());
        QTRY_COMPARE_WITH_TIMEOUT(m_realtime->received("connection.auth").size(), 1, 5000);
        QVERIFY(!m_retry->isActive());
        QVERIFY(m_session->connectionError().isEmpty());
        m_realtime->push(ScriptedRealtimeServer::authenticated());
        m_realtime->push(ScriptedRealtimeServer::subscribed());
        QCOMPARE(m_session->title(), QStringLiteral("Трансляция турнира"));
        QCOMPARE(m_session->connectionText(), QStringLiteral("Синхронизировано"));
    }

    void closingTheScreenStopsTheStream() {
        openLive();
        QPointer<RealtimeManager> manager = m_session->manager();
        m_session.reset();
        // The manager must be gone as soon as the session is: QPointer turns null when its object
        // is destroyed, with no event loop turn in between.
        QVERIFY(manager.isNull());
        QVERIFY(m_realtime->connection(0).closed);
    }
};

// The spectator screen's model against the local service: watch, the stream of a running game, and the
// view moving with the game to its end.
class TestBroadcastLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Uses the session's own timers and transport, with no scripted parts but the token provider.
    // Game time moves only through the service's clock, so each step advances it, lets the games
    // act with tick(), and then waits for the view to arrive.
    void watchesARunningGame() {
        devservice::DevService service;
        QVERIFY(service.listen() != 0);
        DevHttp http(service.baseUrl());
        ScriptedTokenProvider tokens;
        tokens.token = devAccessToken(http);
        QVERIFY(!tokens.token.isEmpty());

        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-spectator-e2e"); // the game's bots draw from a seed of the id
        tournament.title = QStringLiteral("Кубок зрителей");
        tournament.startAt = service.clock().now().addSecs(300);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        // With the start 300 seconds away, registration is open now and closes after 240.
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 2;
        tournament.answerSeconds = 10;
        tournament.spectatorsAllowed = true;
        // Six bots, one more than the screen shows, so the cut to five leaders is tested with a
        // real game as well.
        tournament.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}, {"Бот Глеб", {}},
                           {"Бот Дина", {}},    {"Бот Ефим", {}}, {"Бот Жанна", {}}};
        const QString id = service.tournaments().add(tournament).id;

        // Declared before the session so that it is destroyed after it.
        const auto context = testSession(service.port(), tokens);
        BroadcastSession session;
        session.setSession(context.get());
        session.setTournamentId(id);
        session.start();
        // Being subscribed before the game opens means the first view comes as a live event.
        QTRY_VERIFY_WITH_TIMEOUT(session.synchronized(), 10000);
        QCOMPARE(session.phaseLabel(), QStringLiteral("ОЖИДАНИЕ"));
        QCOMPARE(session.title(), QStringLiteral("Трансляция турнира"));

        QVERIFY(service.openTournamentGame(id));
        QTRY_COMPARE_WITH_TIMEOUT(session.phaseLabel(), QStringLiteral("ИДЁТ ВОПРОС"), 10000);
        QCOMPARE(session.questionText(), devservice::demoQuestions().at(0).text);
        QCOMPARE(session.leaders()->rowCount(), 5);
        // Scores are checked before the clock moves, while nobody has gained anything yet.
        QCOMPARE(field(session.leaders(), "score"), (QStringList{"0", "0", "0", "0", "0"}));

        // Goes just past the 10-second answer time, which ends the first of the two questions and
        // leads to the break.
        service.clock().advance(11);
        service.games().tick();
        QTRY_COMPARE_WITH_TIMEOUT(session.phaseLabel(), QStringLiteral("ПЕРЕРЫВ"), 10000);
        QVERIFY(!session.hasQuestion());
        QVERIFY(!session.resultAvailable());

        // A single larger step carries the game through the second question to its end.
        service.clock().advance(60);
        service.games().tick();
        QTRY_COMPARE_WITH_TIMEOUT(session.phaseLabel(), QStringLiteral("ЗАВЕРШЁН"), 10000);
        QVERIFY(session.resultAvailable());
        // Bots scored: the leaders are in order of the exact scores, shown with a decimal comma.
        const QStringList scores = field(session.leaders(), "score");
        // Checks only that the top score is no longer zero; on failure the message lists all the
        // scores shown.
        QVERIFY2(scores.first() != QLatin1String("0"), qPrintable(scores.join(' ')));
        QVERIFY(session.synchronized());
    }
};

// The application object must exist first, since the waits in both classes run its event loop.
// Each test object lives in its own block, so the first is destroyed before the second starts, and
// the failure counts are summed so that a failure in either makes the exit code non-zero.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    {
        TestBroadcastSession test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TestBroadcastLive test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "test_broadcast_session.moc"
