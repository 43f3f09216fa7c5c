// The practice screen model against a scripted service and a clock that moves only when told: the stored
// record and its identifiers, the pending command that survives failures and restarts, the refusals and
// their messages, the countdown with its automatic skip, and the texts of the reveal and the finish.
#include "fake_clock.h"
#include "features/practice/practice_api.h"
#include "features/practice/practice_screen_state.h"
#include "scripted_token_provider.h"
#include "storage/memory_storage.h"
#include "stub_service.h"
#include "test_config.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

using namespace velmarisa;

namespace {

// The stub is scripted and queried by the decoded path. The "s-1" in the next two paths is the
// sessionId that question(), reveal() and finished() put in their answers, so all of them must
// change together.
const QString kCreate = QStringLiteral("/v1/practice/sessions");
const QString kState = QStringLiteral("/v1/practice/sessions/s-1");
const QString kCommands = QStringLiteral("/v1/practice/sessions/s-1/commands");
const QString kKey = QString::fromLatin1(PracticeApi::kStorageKey);
const QString kNetworkText =
    QStringLiteral("Не удалось связаться с сервером. Ответ не потерян — повторите попытку.");
const QString kExpiredText = QStringLiteral("Время тренировки истекло. Начните новую.");
// The tests count from the difference between deadline and this moment, never from the date
// itself. The fake clock is not set to it.
const QDateTime kServerTime(QDate(2026, 12, 16), QTime(1, 0), QTimeZone::utc());

// Milliseconds must survive the trip: 12'200 ms of time left becomes 01:00:12.200. Cut to whole
// seconds it would read as 12 s, and the countdown test could not tell rounding up from rounding
// down.
QString wire(const QDateTime& time) {
    return time.toString(Qt::ISODateWithMs);
}

// A valid question state. `index` counts from 0, so index 0 is shown as question 1 of 8. A
// negative `msLeft` puts the deadline before serverTime.
QJsonObject question(int index, qint64 msLeft = 20'000) {
    QJsonArray options;
    for (const char* key : {"a", "b", "c", "d"})
        options.append(QJsonObject{{"key", key}, {"text", QStringLiteral("Вариант ") + key}});
    return {{"sessionId", "s-1"},
            {"phase", "QUESTION"},
            {"questionIndex", index},
            {"questionCount", 8},
            {"serverTime", wire(kServerTime)},
            {"deadline", wire(kServerTime.addMSecs(msLeft))},
            {"question", QJsonObject{{"text", "Какая река самая длинная в Европе?"}, {"options", options}}}};
}

// The deadline equals serverTime, so nothing is left to count down. `result` goes in as given: an
// empty object still leaves the key present, and a test that needs it absent has to remove it.
QJsonObject reveal(int index, const QJsonObject& result) {
    return {{"sessionId", "s-1"},
            {"phase", "REVEAL"},
            {"questionIndex", index},
            {"questionCount", 8},
            {"serverTime", wire(kServerTime)},
            {"deadline", wire(kServerTime)},
            {"result", result}};
}

// Index 7 is the last of 8 questions counted from 0. `correct` is not checked here, which lets
// tests pass impossible counts such as 9 or -1.
QJsonObject finished(int correct) {
    return {{"sessionId", "s-1"},
            {"phase", "FINISHED"},
            {"questionIndex", 7},
            {"questionCount", 8},
            {"serverTime", wire(kServerTime)},
            {"deadline", wire(kServerTime)},
            {"correct", correct}};
}

// Reads the storage directly, past the model. A missing or unparsable record gives an empty
// object. A missing key is then undefined rather than null, so the tests' isNull() checks on
// "pending" hold only if the record spells out a null.
QJsonObject storedRecord(MemoryStorage& storage) {
    return QJsonDocument::fromJson(storage.entries().value(kKey).toUtf8()).object();
}

} // namespace

// Every test gets its own service, storage, clock and session from init(). It opens a screen on
// them, waits with settle() until the screen is idle, and then compares the texts, the stored
// record and the requests the service saw.
class TestPracticeScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    ScriptedTokenProvider m_tokens;
    std::shared_ptr<MemoryStorage> m_storage;
    FakeClock m_clock;
    // Built from the service's port, the tokens, the storage and the clock, and declared after
    // them, so that it is also destroyed before them.
    std::unique_ptr<SessionContext> m_session;

    // Setting the session is what starts the screen's work: no test makes a separate call to load.
    // Script the service and fill the storage before calling this.
    std::unique_ptr<PracticeScreenState>
    openScreen(std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        auto model = std::make_unique<PracticeScreenState>();
        // Set before the session, so that the limit is in place when the first request goes out.
        model->setRequestTimeout(timeout);
        model->setSession(m_session.get());
        return model;
    }
    // Runs the event loop until the model is idle. It returns at once if the model is not busy
    // yet, so it relies on each action setting busy before it returns. If the wait runs out, the
    // macro leaves only this helper: the failure is recorded, but the calling test goes on.
    static void settle(PracticeScreenState& model) { QTRY_VERIFY(!model.busy()); }
    // A screen showing question `index` of session s-1.
    std::unique_ptr<PracticeScreenState> atQuestion(int index, qint64 msLeft = 20'000) {
        // With the empty storage from init() the screen has to create a session, and the answer to
        // that creation already carries the question. The script stays in place, so a later
        // startOver() gets the same question again.
        m_service->on(kCreate, StubService::Reply::json(200, question(index, msLeft)));
        auto model = openScreen();
        settle(*model);
        return model;
    }

private Q_SLOTS:
    // Qt Test runs this before each test and each data row, so no row sees another's record or
    // requests. The service comes first because its port goes into the session's configuration.
    void init() {
        m_service = std::make_unique<StubService>();
        m_storage = std::make_shared<MemoryStorage>();
        m_clock = FakeClock();
        m_session = std::make_unique<SessionContext>(localConfig(m_service->port()), testHttp(), m_tokens,
                                                     m_storage, m_clock);
    }
    // The session goes before the service it talks to. Screens hold a plain pointer to the
    // session; they are locals of the test functions and are gone by the time this runs.
    void cleanup() {
        m_session.reset();
        m_service.reset();
    }

    // Identifiers are version-4 UUID text whose variant digit is always 8; capabilities are 64 hex digits.
    void identifiersHaveTheirLayout() {
        static const QRegularExpression layout(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8[0-9a-f]{3}-[0-9a-f]{12}$"));
        static const QRegularExpression hex64(QStringLiteral("^[0-9a-f]{64}$"));
        // A repeated id would be swallowed by the set and leave fewer than 200 entries.
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = PracticeApi::uuid();
            QVERIFY2(layout.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
            QVERIFY(hex64.match(PracticeApi::capability()).hasMatch());
        }
        QCOMPARE(seen.size(), 200);
    }

    // The session's ids are stored before the creation is sent; the request carries the capability as its
    // token and nothing of the logging client; the answer's session id is stored after.
    void creationIsStoredBeforeItIsSent() {
        QJsonObject storedWhenSent;
        m_service->on(kCreate, [&](const StubService::Request&) {
            // The handler runs while the creation is still unanswered, so this snapshot holds only
            // what was stored before the answer.
            storedWhenSent = storedRecord(*m_storage);
            return StubService::Reply::json(200, question(0));
        });
        auto model = openScreen();
        settle(*model);

        const auto requests = m_service->requests(kCreate);
        QCOMPARE(requests.size(), 1);
        const StubService::Request& sent = requests.first();
        QCOMPARE(sent.method, QByteArray("POST"));
        const QJsonObject session = storedWhenSent.value("session").toObject();
        // Compares the whole object, so any extra field in the body fails the test too.
        QCOMPARE(sent.json(), (QJsonObject{{"requestId", session.value("requestId")},
                                           {"capability", session.value("capability")}}));
        QVERIFY(!session.contains("sessionId"));
        QCOMPARE(sent.header("x-practice-token"), session.value("capability").toString().toLatin1());
        QVERIFY(sent.header("content-type").startsWith("application/json"));
        QVERIFY(sent.header("authorization").isEmpty());
        QVERIFY(sent.header("x-player-version").isEmpty());

        // Read straight after settle(), so the session id must be in storage before the model
        // stops being busy.
        QCOMPARE(storedRecord(*m_storage).value("session").toObject().value("sessionId").toString(),
                 QStringLiteral("s-1"));
        QCOMPARE(model->display(), PracticeScreenState::Display::Question);
        QCOMPARE(model->progressText(), QStringLiteral("Вопрос 1 из 8"));
        // The tester checks that the list model is consistent in itself and reports any breach as
        // a test failure.
        QAbstractItemModelTester tester(model->options());
        QCOMPARE(model->options()->rowCount(), 4);
    }

    // A creation that failed is repeated with the same request id and capability.
    void failedCreationRepeatsTheSameRequest() {
        m_service->on(kCreate, StubService::Reply::json(503, {{"code", "UNAVAILABLE"}}));
        auto model = openScreen();
        settle(*model);
        QCOMPARE(model->error(), kNetworkText);
        QCOMPARE(model->display(), PracticeScreenState::Display::Failed);

        m_service->on(kCreate, StubService::Reply::json(200, question(0)));
        model->retry();
        settle(*model);
        const auto requests = m_service->requests(kCreate);
        QCOMPARE(requests.size(), 2);
        // The body consists of the request id and the capability, so equal bytes mean that both
        // were reused and the service can recognise the repeat.
        QCOMPARE(requests.at(1).body, requests.at(0).body);
        QCOMPARE(requests.at(1).header("x-practice-token"), requests.at(0).header("x-practice-token"));
        QCOMPARE(model->error(), QString());
    }

    // An answer that did not get through stays stored; "Пропустить" and "Повторить" send that same answer
    // again, and once accepted it is gone from the record.
    void failedCommandIsKeptAndResent_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("server error") << "500";
        QTest::newRow("time-out") << "timeout";
        QTest::newRow("no connection") << "down";
        QTest::newRow("unreadable answer") << "garbage";
    }
    void failedCommandIsKeptAndResent() {
        QFETCH(QString, failure);
        m_service->on(kCreate, StubService::Reply::json(200, question(2)));
        // The short limit lets the time-out row fail quickly, well before its 2000 ms answer and
        // before settle() gives up. The creation has to be answered within the same 300 ms.
        auto model = openScreen(std::chrono::milliseconds(300));
        settle(*model);

        if (failure == "timeout") {
            m_service->delay(kCommands, 2000);
            // The late answer is a valid one, so the time-out alone causes the failure.
            m_service->on(kCommands, StubService::Reply::json(200, reveal(2, {})));
        } else if (failure == "down") {
            m_service->stop();
        } else {
            // The "garbage" row answers with status 200 and a body that is not JSON: a success
            // status alone must not count as acceptance.
            m_service->on(kCommands, failure == "500" ? StubService::Reply::json(500, {})
                                                      : StubService::Reply{200, "<html>", "text/html"});
        }
        model->answer(QStringLiteral("b"));
        settle(*model);
        QCOMPARE(model->error(), kNetworkText);
        // Kept as the expected body: every command the service receives is compared with this
        // stored object at the end.
        const QJsonObject pending = storedRecord(*m_storage).value("pending").toObject();
        QCOMPARE(pending.value("kind").toString(), QStringLiteral("ANSWER"));
        QCOMPARE(pending.value("questionIndex").toInt(), 2);
        QCOMPARE(pending.value("optionKey").toString(), QStringLiteral("b"));

        // Bring the service back where it was.
        if (failure == "down") {
            // The session keeps the old address, so the new service must listen on the same port.
            // It is constructed before the old one is destroyed, which works only because stop()
            // has already been called on the old one.
            const quint16 port = m_service->port();
            m_service = std::make_unique<StubService>(port);
        }
        m_service->delay(kCommands, 0);
        // In the "down" row the service is new and has recorded nothing, so this is 0; in the
        // others the first attempt may already be counted.
        const qsizetype before = m_service->requests(kCommands).size();
        const QJsonObject revealed =
            reveal(2, {{"outcome", "CORRECT"}, {"correctText", "Вариант b"}, {"selectedText", "Вариант b"}});
        m_service->on(kCommands, StubService::Reply::json(200, revealed));
        m_service->on(kState, StubService::Reply::json(200, revealed));
        // Asks for a skip on purpose. Had the model made a new command, the body would say SKIP
        // instead of ANSWER with option "b", and the last comparison would fail.
        model->skip();
        settle(*model);
        QCOMPARE(model->error(), QString());
        QCOMPARE(model->display(), PracticeScreenState::Display::Reveal);
        QVERIFY(storedRecord(*m_storage).value("pending").isNull());
        // Once the answer was accepted, "Повторить" reads the state rather than sending anything again.
        model->retry();
        settle(*model);
        QCOMPARE(m_service->requests(kState).size(), 1);

        const auto sent = m_service->requests(kCommands);
        // One more than before: the resend went out once, and the later retry() added no command.
        QCOMPARE(sent.size(), before + 1);
        for (const auto& request : sent)
            QCOMPARE(request.json(), pending);
    }

    // A new screen (or a restarted client) resumes the stored session: the pending command goes first,
    // with its own id, to the session id as one path segment; without one, the state is read.
    void storedSessionIsResumed() {
        // The space and the slash in the id are there to force escaping; a bare slash would split
        // the id into two path segments.
        const QJsonObject session{{"requestId", PracticeApi::uuid()},
                                  {"capability", PracticeApi::capability()},
                                  {"sessionId", "s 1/x"}};
        const QJsonObject pending{{"requestId", PracticeApi::uuid()}, {"kind", "NEXT"}, {"questionIndex", 2}};
        awaitWrite(kKey, QJsonDocument(QJsonObject{{"session", session}, {"pending", pending}}).toJson());
        const QString commands = QStringLiteral("/v1/practice/sessions/s 1/x/commands");
        m_service->on(commands, StubService::Reply::json(200, question(3, 7'500)));
        auto model = openScreen();
        settle(*model);
        QCOMPARE(m_service->requests(kCreate).size(), 0);
        const auto sent = m_service->requests(commands);
        QCOMPARE(sent.size(), 1);
        // The raw request target, before decoding: the space as %20 and the slash as %2F.
        QCOMPARE(sent.first().target, QByteArray("/v1/practice/sessions/s%201%2Fx/commands"));
        QCOMPARE(sent.first().json(), pending);
        QCOMPARE(sent.first().header("x-practice-token"), session.value("capability").toString().toLatin1());
        QCOMPARE(model->progressText(), QStringLiteral("Вопрос 4 из 8"));
        // 7.5 s left is shown as 8.
        QCOMPARE(model->secondsShown(), 8);

        // The first screen is gone before the second opens; the two share only the session and the
        // storage. The accepted command is no longer pending, so the second screen reads the state
        // and the command count stays at 1.
        model.reset();
        m_service->on(QStringLiteral("/v1/practice/sessions/s 1/x"),
                      StubService::Reply::json(200, question(3)));
        model = openScreen();
        settle(*model);
        QCOMPARE(m_service->requests(QStringLiteral("/v1/practice/sessions/s 1/x")).size(), 1);
        QCOMPARE(m_service->requests(commands).size(), 1);
        QCOMPARE(model->display(), PracticeScreenState::Display::Question);
    }

    // 401 means the session has expired; every other refusal is the general message. "Новая тренировка"
    // starts a session with new ids.
    void refusalsHaveTheirMessages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("401 expired") << 401 << kExpiredText;
        QTest::newRow("404 unknown session") << 404 << kNetworkText;
        QTest::newRow("410 gone") << 410 << kNetworkText;
        QTest::newRow("409 conflict") << 409 << kNetworkText;
    }
    void refusalsHaveTheirMessages() {
        QFETCH(int, status);
        QFETCH(QString, message);
        auto model = atQuestion(0);
        m_service->on(kCommands, StubService::Reply::json(status, {{"code", "X"}}));
        // Which command goes out does not matter here, since the service refuses it whatever it
        // is.
        model->next();
        settle(*model);
        QCOMPARE(model->error(), message);
        QCOMPARE(model->display(), PracticeScreenState::Display::Failed);

        const QJsonObject first = m_service->requests(kCreate).first().json();
        model->startOver();
        settle(*model);
        QCOMPARE(model->error(), QString());
        // If startOver() had sent nothing, last() would be the first creation again and the two
        // comparisons below would fail.
        const QJsonObject second = m_service->requests(kCreate).last().json();
        QVERIFY(second.value("requestId") != first.value("requestId"));
        QVERIFY(second.value("capability") != first.value("capability"));
        // The refused command belonged to the old session and must not be carried into the new
        // one.
        QVERIFY(storedRecord(*m_storage).value("pending").isNull());
    }

    // A record that is not ours to read fails with the general message; "Новая тренировка" replaces it.
    void unreadableRecordIsReplaced_data() {
        // The JSON objects below each break one rule of the record, such as a capability of 2
        // characters instead of 64. The last row has a full-length capability, so that only the
        // missing optionKey is wrong.
        QTest::addColumn<QString>("record");
        QTest::newRow("not JSON") << "{session";
        QTest::newRow("a list") << "[]";
        QTest::newRow("short capability")
            << R"({"session":{"requestId":"r","capability":"ab"},"pending":null})";
        QTest::newRow("pending without session")
            << R"({"session":null,"pending":{"requestId":"r","kind":"SKIP","questionIndex":1}})";
        QTest::newRow("answer without option")
            << QString(R"({"session":{"requestId":"r","capability":"%1","sessionId":"s-1"},)"
                       R"("pending":{"requestId":"q","kind":"ANSWER","questionIndex":1}})")
                   .arg(QString(64, u'a'));
    }
    void unreadableRecordIsReplaced() {
        QFETCH(QString, record);
        awaitWrite(kKey, record.toUtf8());
        m_service->on(kCreate, StubService::Reply::json(200, question(0)));
        auto model = openScreen();
        settle(*model);
        QCOMPARE(model->error(), kNetworkText);
        // An unreadable record stops the screen before any request, although a creation would have
        // succeeded. Only startOver() goes on to create a session.
        QVERIFY(m_service->requests().isEmpty());

        model->startOver();
        settle(*model);
        QCOMPARE(model->display(), PracticeScreenState::Display::Question);
        QCOMPARE(storedRecord(*m_storage).value("session").toObject().value("sessionId").toString(),
                 QStringLiteral("s-1"));
    }

    // A state the screen cannot show is an error, not a crash.
    void unshowableStateIsAnError_data() {
        QTest::addColumn<QJsonObject>("state");
        // Most rows start from a valid state and spoil one thing, so that the error can be traced
        // to it.
        QJsonObject noDeadline = question(0);
        noDeadline.remove("deadline");
        QJsonObject badOption = question(0);
        badOption.insert("question", QJsonObject{{"text", "?"}, {"options", QJsonArray{1, 2}}});
        QJsonObject noResult = reveal(0, {});
        noResult.remove("result");
        QTest::newRow("no deadline") << noDeadline;
        QTest::newRow("option not an object") << badOption;
        QTest::newRow("reveal without result") << noResult;
        QTest::newRow("finished without count") << QJsonObject{{"sessionId", "s-1"}, {"phase", "FINISHED"}};
        QJsonObject hugeIndex = finished(5);
        hugeIndex.insert("questionIndex", 1e300);
        QTest::newRow("index beyond an int") << hugeIndex;
        QJsonObject pastTheCount = question(0);
        // With 8 questions the valid indexes are 0 to 7, so 8 is the first one out of range.
        pastTheCount.insert("questionIndex", 8);
        QTest::newRow("index past the count") << pastTheCount;
        QTest::newRow("more correct answers than questions") << finished(9);
        QTest::newRow("negative correct answers") << finished(-1);
    }
    void unshowableStateIsAnError() {
        QFETCH(QJsonObject, state);
        // Sent with status 200, so only the content can cause the error.
        m_service->on(kCreate, StubService::Reply::json(200, state));
        auto model = openScreen();
        settle(*model);
        QCOMPARE(model->error(), kNetworkText);
    }

    // The countdown: seconds from serverTime to deadline rounded up, then whole seconds of the monotonic
    // stopwatch; at zero one SKIP goes out by itself.
    void countdownSkipsAtZero() {
        // 12.2 s rounds up to 13. After 999 ms no whole second has passed and 13 stays; at 1000 ms
        // it becomes 12.
        auto model = atQuestion(1, 12'200);
        QCOMPARE(model->secondsShown(), 13);
        m_service->on(kCommands, StubService::Reply::json(
                                     200, reveal(1, {{"outcome", "TIMEOUT"}, {"correctText", "Волга"}})));
        m_clock.advance(999);
        model->tick();
        QCOMPARE(model->secondsShown(), 13);
        m_clock.advance(1);
        model->tick();
        QCOMPARE(model->secondsShown(), 12);
        QVERIFY(m_service->requests(kCommands).isEmpty());

        // Holds the answer back so that the next two ticks fall while the SKIP is still under way.
        m_service->delay(kCommands, 200);
        // Now 13'000 ms have passed in all, and 13 - 13 gives 0. At 12'200 ms, the deadline
        // itself, the display would still have read 1.
        m_clock.advance(12'000);
        model->tick();
        QCOMPARE(model->secondsShown(), 0);
        QVERIFY(model->busy());
        model->tick();
        model->tick();
        settle(*model);
        // The screen now shows the reveal, and a tick there must not send another SKIP.
        model->tick();
        const auto sent = m_service->requests(kCommands);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("kind").toString(), QStringLiteral("SKIP"));
        QCOMPARE(sent.first().json().value("questionIndex").toInt(), 1);
        QCOMPARE(model->revealHeading(), QStringLiteral("Время вышло"));
        QCOMPARE(model->selectedLine(), QString());
    }

    // A deadline already past shows 0 and skips at the next beat; while an error shows, the count stands.
    void pastDeadlineSkipsUnlessAnErrorShows() {
        // Three seconds past the deadline is shown as 0, not -3.
        auto model = atQuestion(0, -3'000);
        QCOMPARE(model->secondsShown(), 0);
        m_service->on(kCommands, StubService::Reply::json(503, {}));
        model->tick();
        settle(*model);
        QCOMPARE(model->error(), kNetworkText);
        QCOMPARE(m_service->requests(kCommands).size(), 1);
        // Time goes on, but ticks do not repeat the failed SKIP by themselves; otherwise a failing
        // service would get one request per beat.
        m_clock.advance(5'000);
        model->tick();
        model->tick();
        QVERIFY(!model->busy());
        QCOMPARE(m_service->requests(kCommands).size(), 1);
    }

    // Urgency follows the number shown, not the milliseconds: 5.5 s left shows 6 and is still
    // calm, while 5 s shows 5 and is urgent.
    void ringTurnsUrgentBelowSix_data() {
        QTest::addColumn<qint64>("msLeft");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("20 s") << qint64(20'000) << 20 << false;
        QTest::newRow("6 s") << qint64(6'000) << 6 << false;
        QTest::newRow("5.5 s shows 6") << qint64(5'500) << 6 << false;
        QTest::newRow("5 s") << qint64(5'000) << 5 << true;
        QTest::newRow("0.1 s shows 1") << qint64(100) << 1 << true;
        // 3'153'600'000 seconds exceed the int maximum of 2'147'483'647, so the count is capped
        // there. The leading qint64 keeps the multiplication itself from overflowing.
        QTest::newRow("a century shows the most an int holds")
            << qint64(100) * 365 * 24 * 3600 * 1000 << std::numeric_limits<int>::max() << false;
    }
    void ringTurnsUrgentBelowSix() {
        QFETCH(qint64, msLeft);
        QFETCH(int, seconds);
        QFETCH(bool, urgent);
        auto model = atQuestion(0, msLeft);
        QCOMPARE(model->secondsShown(), seconds);
        QCOMPARE(model->urgent(), urgent);
        // The full ring stands for 20 s, so 5 s gives 0.25. The value is not capped at 1, as the
        // century row shows.
        QCOMPARE(model->ringProgress(), seconds / 20.0);
    }

    void revealTexts_data() {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("next");
        const QString right = QStringLiteral("Волга");
        QTest::newRow("correct") << QJsonObject{{"outcome", "CORRECT"},
                                                {"correctText", right},
                                                {"selectedText", right}}
                                 << 0 << int(PracticeScreenState::Outcome::Correct) << "Верно!"
                                 << "Ваш ответ: Волга"
                                 << "Далее";
        QTest::newRow("timeout") << QJsonObject{{"outcome", "TIMEOUT"}, {"correctText", right}} << 3
                                 << int(PracticeScreenState::Outcome::Timeout) << "Время вышло"
                                 << ""
                                 << "Далее";
        // Index 7 is the last of 8, so the button leads to the result. The next row, at index 6,
        // still says "Далее", which pins the boundary from both sides.
        QTest::newRow("skipped on the eighth")
            << QJsonObject{{"outcome", "SKIPPED"}, {"correctText", right}} << 7
            << int(PracticeScreenState::Outcome::Skipped) << "Вопрос пропущен"
            << ""
            << "Посмотреть итог";
        QTest::newRow("any other outcome is wrong")
            << QJsonObject{{"outcome", "WRONG"}, {"correctText", right}, {"selectedText", "Дунай"}} << 6
            << int(PracticeScreenState::Outcome::Wrong) << "Неверно"
            << "Ваш ответ: Дунай"
            << "Далее";
    }
    void revealTexts() {
        QFETCH(QJsonObject, result);
        QFETCH(int, index);
        QFETCH(int, outcome);
        QFETCH(QString, heading);
        QFETCH(QString, selected);
        QFETCH(QString, next);
        // The reveal comes as the answer to the creation, so its texts are tested without sending
        // any command.
        m_service->on(kCreate, StubService::Reply::json(200, reveal(index, result)));
        auto model = openScreen();
        settle(*model);
        QCOMPARE(model->display(), PracticeScreenState::Display::Reveal);
        QCOMPARE(int(model->outcome()), outcome);
        QCOMPARE(model->revealHeading(), heading);
        QCOMPARE(model->correctText(), QStringLiteral("Волга"));
        QCOMPARE(model->selectedLine(), selected);
        QCOMPARE(model->nextLabel(), next);
        QCOMPARE(model->progressText(), QStringLiteral("Вопрос %1 из 8").arg(index + 1));
    }

    void finishTexts_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("accuracy");
        QTest::newRow("6 of 8") << 6 << "6 из 8"
                                << "Точность: 75%";
        // 1 of 8 is 12.5%, and the half is rounded up to 13.
        QTest::newRow("1 of 8 rounds") << 1 << "1 из 8"
                                       << "Точность: 13%";
        QTest::newRow("none") << 0 << "0 из 8"
                              << "Точность: 0%";
    }
    void finishTexts() {
        QFETCH(int, correct);
        QFETCH(QString, score);
        QFETCH(QString, accuracy);
        m_service->on(kCreate, StubService::Reply::json(200, finished(correct)));
        auto model = openScreen();
        settle(*model);
        QCOMPARE(model->display(), PracticeScreenState::Display::Finished);
        QCOMPARE(model->scoreText(), score);
        QCOMPARE(model->accuracyText(), accuracy);
    }

private:
    // Puts a record into storage before a screen opens and returns once the write is done. `value`
    // is UTF-8 text and need not be valid JSON.
    void awaitWrite(const QString& key, const QByteArray& value) {
        bool written = false;
        // The coroutine can outlive this statement, so it takes its arguments by value and
        // captures nothing: captures would live in the temporary lambda and vanish with it. QCoro
        // starts the task at once and lets it run on after the returned Task is dropped.
        [](std::shared_ptr<MemoryStorage> storage, QString k, QString v, bool* done) -> QCoro::Task<> {
            co_await storage->write(k, v);
            *done = true;
        }(m_storage, key, QString::fromUtf8(value), &written);
        QTRY_VERIFY(written);
    }
};

// Sets up a QCoreApplication without any GUI; the network, the timers and the waiting macros need
// its event loop.
QTEST_GUILESS_MAIN(TestPracticeScreen)
#include "test_practice_screen.moc"
