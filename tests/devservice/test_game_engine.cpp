// The service's game engine: a tournament's game from its first question to the result, answers judged
// on the service's clock, exact scores with the speed bonus, bots, and the answer acknowledged over the
// realtime channel to the client's own manager.
#include "await_task.h"
#include "demo_questions.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "realtime/realtime_manager.h"
#include "scripted_token_provider.h"

#include <QImage>
#include <QJsonArray>
#include <QtTest>

using namespace devservice;
using velmarisa::RealtimeEvent;
using velmarisa::RealtimeManager;
using velmarisa::RealtimePhase;
using Status = GameEngine::AnswerStatus;

// Runs a real DevService in the test process and checks it from three sides: HTTP replies, direct
// calls into the game engine, and events in the realtime log or at a connected client. init builds
// a fresh service before each test, signs the demo player in and opens a three-question tournament
// against three bots, so question 1 is already open when a test body starts. Tests then move time
// with advance, which shifts the service clock and ticks the engine. The session id held by the
// fixture decides which game state and answer talk about, so tests that open a second tournament
// replace it first.
Q_DECLARE_METATYPE(GameEngine::AnswerStatus)

class TestGameEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    // Built from the service's base URL, so it has to be made after listen and again whenever the
    // service is replaced.
    std::unique_ptr<DevHttp> m_http;
    // Identifies the player over HTTP and the socket, while direct engine calls take m_accountId.
    // Both must stand for the same player, or the session found by account could not be read with
    // the token.
    QString m_token;
    QString m_accountId;
    QString m_tournamentId;
    // The game that state and answer address. Tests that open a second tournament overwrite it,
    // while m_tournamentId and m_streams stay with the fixture's game.
    QString m_sessionId;
    // Order matters: the first stream carries the player's question and answer events, the second
    // the tournament standings.
    QStringList m_streams;

    // Reads the session over HTTP, so tests see what a player's client would. A failed request
    // gives an empty object, in which every value looks missing; a check that a key is absent
    // therefore proves something only beside a check that another value is present.
    QJsonObject state() {
        const HttpAnswer answer =
            m_http->get(QStringLiteral("/v1/player/game-runtime/sessions/") + m_sessionId, m_token);
        return answer.status == 200 ? answer.json : QJsonObject{};
    }
    // Builds the body of one submission for the current session. The kind can be changed so that a
    // test can send an action that is not an answer.
    QJsonObject answer(const QString& instance, const QString& optionKey, const QString& kind = "ANSWER") {
        return {{"sessionId", m_sessionId},
                {"questionInstanceId", instance},
                {"action", QJsonObject{{"kind", kind}, {"optionKey", optionKey}}}};
    }
    // Question instance ids are counted from 1, so the first question of tournament T is qi_T_1.
    // The id uses the fixture's tournament, so a test with its own tournament has to build the id
    // itself.
    QString instance(int number) const { return QStringLiteral("qi_%1_%2").arg(m_tournamentId).arg(number); }
    // The clock has to move before the tick, because the tick acts on the time it finds. One call
    // may cross several deadlines: the engine then goes through every step in between and logs
    // each of them in order.
    void advance(qint64 seconds) {
        m_service->clock().advance(seconds);
        m_service->games().tick();
    }
    // Event types in logged order, from the player's own stream alone; standings go to the other
    // stream and don't appear here.
    [[nodiscard]] QStringList gameEventTypes() const {
        QStringList types;
        for (const StreamEvent& event : m_service->realtime().log(m_streams.first()))
            types.append(event.type);
        return types;
    }

private Q_SLOTS:
    // The order is fixed: listen before the base URL is read, sign in before anything needs the
    // token, add the tournament before opening its game, and open the game before asking for the
    // active session.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
        m_accountId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
        Tournament tournament;
        tournament.title = QStringLiteral("Вечерний блиц");
        // The start is ten minutes away, yet the game is opened by hand below, so no test has to
        // wait for it. Registration is still open at this moment, and the player is entered
        // directly through playerIds.
        tournament.startAt = m_service->clock().now().addSecs(600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 3;
        // The score test depends on this length: an answer after 5 seconds leaves 10 of 15, which
        // makes the speed bonus 2 × 10/15.
        tournament.answerSeconds = 15;
        tournament.playerIds = {m_accountId};
        // Three bots and one player make the four participants and four standings rows expected
        // later.
        tournament.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}, {"Бот Глеб", {}}};
        m_tournamentId = m_service->tournaments().add(tournament).id;
        // Adding a tournament doesn't start its game; only the open call on the next line does.
        QVERIFY(!m_service->games().running(m_tournamentId));
        QVERIFY(m_service->openTournamentGame(m_tournamentId));
        const QJsonObject active = m_service->activeGame(m_accountId);
        m_sessionId = active.value("sessionId").toString();
        for (const QJsonValue& stream : active.value("streams").toArray())
            m_streams.append(stream.toString());
        // Later tests take the streams by position, so a missing or extra one has to stop the run
        // here.
        QCOMPARE(m_streams.size(), 2);
    }
    // init appends to the list, so without this the second test would hold four streams and
    // first() would name one from the previous service. The other fields are simply overwritten.
    void cleanup() { m_streams.clear(); }

    void theFirstQuestionIsServed() {
        const QJsonObject current = state();
        QCOMPARE(current.value("status").toString(), QStringLiteral("RUNNING"));
        QCOMPARE(current.value("questionNumber").toInt(), 1);
        QCOMPARE(current.value("questionCount").toInt(), 3);
        // Questions after the current one: 3 in all, less the one being asked, gives 2.
        QCOMPARE(current.value("remainingQuestionCount").toInt(), 2);
        QCOMPARE(current.value("participantCount").toInt(), 4);
        const QJsonObject question = current.value("question").toObject();
        QCOMPARE(question.value("questionInstanceId").toString(), instance(1));
        QCOMPARE(question.value("questionText").toString(), demoQuestions().first().text);
        QCOMPARE(question.value("ownAnswerStatus").toString(), QStringLiteral("OPEN"));
        const QJsonArray options = question.value("answerOptions").toArray();
        QCOMPARE(options.size(), 4);
        // Keys follow the order of the options, so index 1 is "b". The other tests rely on this
        // when they send "b" as the right answer to question 1.
        QCOMPARE(options.at(1).toObject().value("key").toString(), QStringLiteral("b"));
        QCOMPARE(options.at(1).toObject().value("text").toString(), demoQuestions().first().options.at(1));
        const QDateTime deadline =
            QDateTime::fromString(question.value("answerDeadline").toString(), Qt::ISODateWithMs);
        // secsTo counts whole seconds, so one second of slack keeps rounding from failing the
        // check: 14, 15 and 16 pass.
        QVERIFY(qAbs(m_service->clock().now().secsTo(deadline) - 15) <= 1);
        QCOMPARE(current.value("progress").toArray().at(0).toObject().value("status").toString(),
                 QStringLiteral("CURRENT"));
        QCOMPARE(gameEventTypes(), QStringList{"game.question.opened"});

        // Someone else's session is not found.
        QCOMPARE(m_http->get(QStringLiteral("/v1/player/game-runtime/sessions/gs_other"), m_token).status,
                 404);
        // The player's own tournament exists but its game is still running, so the result is a
        // conflict rather than not found. The same path gives 200 once the game has finished.
        QCOMPARE(
            m_http->get("/v1/player/game-runtime/tournaments/" + m_tournamentId + "/result", m_token).status,
            409);
    }

    // Hyphens, underscores and upper case must lead to one module id, and an empty mode falls back
    // to erudit-classic.
    void theGameNamesItsModule_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("module");
        QTest::newRow("marathon") << "erudit-marathon"
                                  << "erudit-marathon";
        QTest::newRow("marathon, underscored") << "erudit_marathon"
                                               << "erudit-marathon";
        QTest::newRow("quick choice") << "quick-choice"
                                      << "quick-choice";
        QTest::newRow("quick choice, underscored") << "QUICK_CHOICE"
                                                   << "quick-choice";
        QTest::newRow("plain") << ""
                               << "erudit-classic";
    }
    // Opens a second game for the same player, with the default question count and answer time and
    // no bots. The fixture's game keeps running beside it.
    void theGameNamesItsModule() {
        QFETCH(QString, mode);
        QFETCH(QString, module);
        Tournament tournament;
        tournament.title = QStringLiteral("Второй турнир");
        tournament.gameMode = mode;
        tournament.startAt = m_service->clock().now().addSecs(600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.playerIds = {m_accountId};
        const QString id = m_service->tournaments().add(tournament).id;
        // Started after the fixture's game, so it is the active one.
        advance(1);
        QVERIFY(m_service->openTournamentGame(id));
        const QJsonObject active = m_service->activeGame(m_accountId);
        QCOMPARE(active.value("tournamentId").toString(), id);
        QCOMPARE(active.value("moduleId").toString(), module);
        // From here on state reads the second game; without this the module checks would look at
        // the fixture's.
        m_sessionId = active.value("sessionId").toString();
        QCOMPARE(state().value("moduleId").toString(), module);
        // The module stays on the state through the reveal and after the end.
        advance(GameEngine::kDefaultAnswerSeconds + 1);
        // One second past the answer deadline puts the game in its reveal. Checking for the key
        // first shows that the module id is read in that phase and not during a question.
        QVERIFY(state().contains("reveal"));
        QCOMPARE(state().value("moduleId").toString(), module);
        // Has to outlast all the remaining questions and reveals of a game with the default
        // question count. If those defaults grow, this number must grow too.
        advance(200);
        QCOMPARE(state().value("status").toString(), QStringLiteral("FINISHED"));
        QCOMPARE(state().value("moduleId").toString(), module);
    }

    // Rows come from the demo questions themselves, so a picture added there is tested without a
    // change here. Each picture gets two rows, one with the token and one without, to show that
    // pictures are for signed-in players.
    void questionPicturesAreServedToPlayers_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        for (const DemoQuestion& question : demoQuestions()) {
            for (const DemoMedia& media : question.media) {
                if (media.kind != QLatin1String("IMAGE"))
                    continue;
                QTest::addRow("%s", qPrintable(media.fileName)) << media.fileName << true << 200;
                QTest::addRow("%s without a token", qPrintable(media.fileName))
                    << media.fileName << false << 401;
            }
        }
        QTest::newRow("unknown") << "nothing.png" << true << 404;
        // The slash is percent-encoded so that the name stays a single path segment in the request
        // and reaches the media route. It must be answered like any unknown picture.
        QTest::newRow("a path outside") << "..%2Fdemo_questions.h" << true << 404;
    }
    void questionPicturesAreServedToPlayers() {
        QFETCH(QString, fileName);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        const HttpAnswer answer =
            m_http->get("/v1/player/game-runtime/media/" + fileName, withToken ? m_token : QString());
        QCOMPARE(answer.status, status);
        if (status != 200) {
            // A refusal has to carry an error code in its body as well as the HTTP status.
            QVERIFY(!answer.code().isEmpty());
            return;
        }
        QCOMPARE(answer.header("content-type"), QByteArray("image/png"));
        const QImage picture = QImage::fromData(answer.body, "PNG");
        QVERIFY(!picture.isNull());
        // Checks a 32:17 shape by cross-multiplying, which avoids rounding: 1920 × 1020 passes,
        // since 1920 × 17 and 1020 × 32 are both 32640.
        QCOMPARE(picture.width() * 17, picture.height() * 32);
        // A drawn picture, not a blank.
        QSet<QRgb> colours;
        // Every 16th pixel along the middle row is enough to tell a drawing from a plain fill,
        // without reading the whole picture.
        for (int x = 0; x < picture.width(); x += 16)
            colours.insert(picture.pixel(x, picture.height() / 2));
        QVERIFY(colours.size() > 3);
    }

    void theStateNamesPicturesThatLoad() {
        // Up to the first question with a picture; its url, resolved against the service, loads.
        Tournament tournament;
        tournament.startAt = m_service->clock().now().addSecs(600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        // Asking every demo question lets the loop below reach each picture in the set, not just
        // the first.
        tournament.questionCount = int(demoQuestions().size());
        tournament.playerIds = {m_accountId};
        const QString id = m_service->tournaments().add(tournament).id;
        // Started after the fixture's game, so it is the active one.
        advance(1);
        QVERIFY(m_service->openTournamentGame(id));
        m_sessionId = m_service->activeGame(m_accountId).value("sessionId").toString();
        int pictures = 0;
        // Counted from the question data, independently of what the service sends, so a picture
        // left out of the state shows up as a difference at the end.
        int expected = 0;
        for (const DemoQuestion& asked : demoQuestions())
            expected += int(std::count_if(asked.media.cbegin(), asked.media.cend(),
                                          [](const DemoMedia& media) { return media.kind == "IMAGE"; }));
        // Without at least one picture both counts would be zero and the test would pass without
        // loading anything.
        QVERIFY(expected > 0);
        for (int number = 1; number <= demoQuestions().size(); ++number) {
            const QJsonObject question = state().value("question").toObject();
            // Confirms that each pass of the loop looks at the next question. If the advance below
            // fell short or went too far, this would fail before the pictures were counted
            // wrongly.
            QCOMPARE(question.value("questionInstanceId").toString(),
                     QStringLiteral("qi_%1_%2").arg(id).arg(number));
            for (const QJsonValue& value : question.value("media").toArray()) {
                const QJsonObject media = value.toObject();
                if (media.value("kind").toString() != QLatin1String("IMAGE"))
                    continue;
                // The url is used just as the state gives it, with the player's token, because
                // that is all a client has to go on.
                const HttpAnswer answer = m_http->get(media.value("url").toString(), m_token);
                QCOMPARE(answer.status, 200);
                QVERIFY(!QImage::fromData(answer.body).isNull());
                ++pictures;
            }
            // Exactly one answer period and one reveal, which lands on the moment the next
            // question opens. After the last question the same step ends the game.
            advance(GameEngine::kDefaultAnswerSeconds + GameEngine::kRevealSeconds);
        }
        QCOMPARE(pictures, expected);
    }

    // The waits pick the phase against a 15-second deadline. At 16 seconds question 1 is closed
    // but still the current one, so an answer is late; at 21 question 2 is open, so an answer to
    // question 1 is sealed.
    void answersAreJudged_data() {
        QTest::addColumn<qint64>("wait");
        QTest::addColumn<int>("questionNumber");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("optionKey");
        QTest::addColumn<bool>("twice");
        // A test data column can hold this enum because its metatype is declared at the top.
        QTest::addColumn<Status>("expected");
        QTest::addColumn<QString>("wireStatus");
        QTest::newRow("in time") << 0LL << 1 << "ANSWER"
                                 << "b" << false << Status::accepted << "";
        // The first answer is "b" and the repeat is "a", so the row also shows that a player can't
        // change a choice once it is accepted.
        QTest::newRow("again") << 0LL << 1 << "ANSWER"
                               << "a" << true << Status::alreadyFinal << "REJECTED_ALREADY_FINAL";
        QTest::newRow("unknown option") << 0LL << 1 << "ANSWER"
                                        << "z" << false << Status::invalid << "REJECTED_INVALID";
        QTest::newRow("not an answer") << 0LL << 1 << "SKIP"
                                       << "b" << false << Status::invalid << "REJECTED_INVALID";
        QTest::newRow("question not asked yet") << 0LL << 2 << "ANSWER"
                                                << "b" << false << Status::invalid << "REJECTED_INVALID";
        QTest::newRow("after the deadline") << 16LL << 1 << "ANSWER"
                                            << "b" << false << Status::late << "REJECTED_LATE";
        QTest::newRow("an earlier question") << 21LL << 1 << "ANSWER"
                                             << "b" << false << Status::sealed << "REJECTED_SEALED";
    }
    // Submits straight to the engine and checks the verdict twice: as the returned status and as
    // the event published for the player. Time moves first, so the tick's own events are logged
    // before the answer's.
    void answersAreJudged() {
        QFETCH(qint64, wait);
        QFETCH(int, questionNumber);
        QFETCH(QString, kind);
        QFETCH(QString, optionKey);
        QFETCH(bool, twice);
        QFETCH(Status, expected);
        QFETCH(QString, wireStatus);
        advance(wait);
        if (twice)
            QCOMPARE(
                m_service->games().submit(m_accountId, "1-answer", answer(instance(questionNumber), "b")),
                Status::accepted);
        QCOMPARE(m_service->games().submit(m_accountId, "2-answer",
                                           answer(instance(questionNumber), optionKey, kind)),
                 expected);
        // Rejections are published too, so the last event belongs to this submission whatever the
        // verdict was.
        const StreamEvent last = m_service->realtime().log(m_streams.first()).last();
        QCOMPARE(last.type, expected == Status::accepted ? QStringLiteral("game.answer.accepted")
                                                         : QStringLiteral("game.answer.rejected"));
        QCOMPARE(last.payload.value("questionInstanceId").toString(), instance(questionNumber));
        // An accepted answer carries no status text; a missing value reads as an empty string,
        // which matches the empty column.
        QCOMPARE(last.payload.value("status").toString(), wireStatus);
        // The request id is echoed back, which tells this reply from the one to "1-answer" in the
        // row that submits twice.
        QCOMPARE(last.payload.value("requestId").toString(), QStringLiteral("2-answer"));
        // A session that is not the player's has no stream to answer on.
        QVERIFY(!m_service->games().submit(QStringLiteral("someone"), "3-answer", answer(instance(1), "b")));
    }

    void theGameRunsToItsResultWithExactScores() {
        // The right answer after 5 of 15 seconds: 1 point and a bonus of 2 × 10/15.
        advance(5);
        QCOMPARE(m_service->games().submit(m_accountId, "1-answer", answer(instance(1), "b")),
                 Status::accepted);
        QCOMPARE(state().value("question").toObject().value("ownAnswerStatus").toString(),
                 QStringLiteral("LOCKED"));
        // 5 + 11 = 16 seconds since the question opened, one past its deadline, so the reveal is
        // showing.
        advance(11);
        QJsonObject current = state();
        QVERIFY(!current.contains("question"));
        const QJsonObject reveal = current.value("reveal").toObject();
        QCOMPARE(reveal.value("outcome").toString(), QStringLiteral("CORRECT"));
        // 1 + 2 × 10/15 = 1 + 4/3 = 7/3, in lowest terms. Both parts are strings, so the fraction
        // arrives without floating-point rounding.
        QCOMPARE(reveal.value("earnedPointsExact").toObject(),
                 (QJsonObject{{"numerator", "7"}, {"denominator", "3"}}));
        QCOMPARE(reveal.value("correctAnswerText").toString(), demoQuestions().first().options.at(1));
        QCOMPARE(reveal.value("selectedAnswerText").toString(), demoQuestions().first().options.at(1));
        // Only one question has been scored so far, so the total equals what it earned.
        QCOMPARE(current.value("ownScoreExact").toObject(),
                 (QJsonObject{{"numerator", "7"}, {"denominator", "3"}}));
        QVERIFY(current.value("resultEndsAt").isString());
        QCOMPARE(current.value("progress").toArray().at(0).toObject().value("status").toString(),
                 QStringLiteral("CORRECT"));

        // After the reveal the next question opens by itself; unanswered, it earns nothing.
        advance(5);
        QCOMPARE(state().value("question").toObject().value("questionInstanceId").toString(), instance(2));
        // A single jump over the rest of question 2, the whole of question 3 and both reveals. The
        // event list below shows that none of these steps is skipped.
        advance(200);
        current = state();
        QCOMPARE(current.value("status").toString(), QStringLiteral("FINISHED"));
        QCOMPARE(current.value("progress").toArray().at(1).toObject().value("status").toString(),
                 QStringLiteral("NO_ANSWER"));
        // Only question 1 has an answer event, because an unanswered question goes straight from
        // opened to revealed. The last four entries all come from the one 200-second jump.
        QCOMPARE(gameEventTypes(),
                 (QStringList{"game.question.opened", "game.answer.accepted", "game.question.revealed",
                              "game.question.opened", "game.question.revealed", "game.question.opened",
                              "game.question.revealed", "game.finished"}));
        QVERIFY(!m_service->activeGame(m_accountId).value("active").toBool());

        const HttpAnswer result =
            m_http->get("/v1/player/game-runtime/tournaments/" + m_tournamentId + "/result", m_token);
        QCOMPARE(result.status, 200);
        const QJsonArray rows = result.json.value("standings").toArray();
        QCOMPARE(rows.size(), 4);
        // Higher than any score in this game, so the first row always passes the order check.
        double previous = 1e9;
        int ownRows = 0;
        double botPoints = 0;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            // Scores may stay level or fall from row to row, so ties are allowed.
            QVERIFY(row.value("totalScore").toDouble() <= previous);
            previous = row.value("totalScore").toDouble();
            if (row.value("own").toBool()) {
                ++ownRows;
                // The standings must keep the exact 7/3 and not a rounded copy; the two unanswered
                // questions add nothing to it.
                QCOMPARE(row.value("totalScoreExact").toObject(),
                         (QJsonObject{{"numerator", "7"}, {"denominator", "3"}}));
            } else {
                botPoints += row.value("totalScore").toDouble();
            }
        }
        QCOMPARE(ownRows, 1);
        // Shows that the bots really answered and scored; rows of zeros would pass the other
        // checks.
        QVERIFY(botPoints > 0);
        QCOMPARE(rows.at(0).toObject().value("place").toInt(), 1);
        // The final standings also go out on the second stream, so a connected client gets all
        // four rows without asking for the result.
        const QJsonArray standings =
            m_service->realtime().log(m_streams.at(1)).last().payload.value("standings").toArray();
        QCOMPARE(standings.size(), 4);
    }

    // Takes the same path as a player's client: connect, catch up, answer, then receive the reveal
    // and the standings. The QTRY checks keep the event loop running while they wait, which the
    // socket traffic needs.
    void anAnswerOverTheSocketIsAcknowledged() {
        // Declared before the client that uses it, so it is destroyed after it.
        ScriptedTokenProvider tokens;
        tokens.token = m_token;
        RealtimeManager client(QStringLiteral("player:") + m_tournamentId,
                               std::make_shared<velmarisa::MemoryRealtimeCursorStore>(), tokens,
                               QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_service->port())));
        QList<RealtimeEvent> delivered;
        connect(&client, &RealtimeManager::events, this,
                [&delivered](const RealtimeEvent& event) { delivered.append(event); });
        testing::awaitTask(client.start(m_streams));
        QTRY_COMPARE_WITH_TIMEOUT(client.phase(), RealtimePhase::live, 10000);
        // The question was opened in init, before this client existed, so its arrival shows that
        // events already in the log reach a client that joins later.
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10000);
        QCOMPARE(delivered.first().type, QStringLiteral("game.question.opened"));

        // Answers the fixture's question 1 with "b". The client gets the request id and the
        // session id from the caller, and the reply comes back as an event.
        client.submitAnswer({{"kind", "ANSWER"}, {"optionKey", "b"}}, instance(1), "7-answer", m_sessionId);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, 10000);
        QCOMPARE(delivered.last().type, QStringLiteral("game.answer.accepted"));
        QCOMPARE(delivered.last().payload.value("questionInstanceId").toString(), instance(1));

        advance(16);
        // Waiting for the standings first makes the next check possible: the first two events are
        // of other types, so a standings event at the end means index 2 exists. The reveal is
        // expected there, ahead of the standings.
        QTRY_VERIFY_WITH_TIMEOUT(delivered.last().type == QLatin1String("tournament.standings"), 10000);
        QCOMPARE(delivered.at(2).type, QStringLiteral("game.question.revealed"));
        client.stop();
    }
};

// Needs an event loop for the network but no windows, and QImage works without a GUI application.
// The moc include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGameEngine)
#include "test_game_engine.moc"
