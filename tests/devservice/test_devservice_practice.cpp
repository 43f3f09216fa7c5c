// Practice at the devservice: the capability that opens a session, creation and commands that count once
// per request id and answer a repeat as the first time, the clock that closes a question and ends a session.
#include "dev_http.h"
#include "dev_service.h"

#include <QJsonArray>
#include <QtTest>

using namespace devservice;

namespace {

// Root of the session paths. A session is read at this path plus "/" and its id, and takes
// commands at that path plus "/commands".
const QString kSessions = QStringLiteral("/v1/practice/sessions");

// Builds a fixed request id from a small number: id(1) ends in twelve digits, 000000000001. The
// same number gives the same id, so a test repeats a request by passing the number again and makes
// a new one by changing it.
QString id(int n) {
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

const QString kCapability = QString(64, u'c');

// The server time moves on between two requests, so it is dropped before two answers are compared.
// The deadline stays in, so a repeat that restarted the question would show. The object is taken
// by value and the caller's answer keeps its time.
QJsonObject withoutTime(QJsonObject state) {
    state.remove("serverTime");
    return state;
}

} // namespace

// Plays practice sessions over HTTP and checks them from two sides: what the player is answered,
// and what the service recorded, read through sessionView(). The header set by token() goes with
// the requests that follow, while create() puts a capability in the body, so the two can be made
// to differ.
class TestDevservicePractice : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;

    // Replaces the whole list of default headers, so the previous token is gone. An empty
    // capability leaves the header in the list with an empty value.
    void token(const QString& capability) {
        m_http->defaultHeaders = {{"x-practice-token", capability.toLatin1()}};
    }
    // The capability goes into the body alone; the header stays as token() last set it. With the
    // defaults, a second call in one test is a repeat of the first creation.
    HttpAnswer create(int requestId = 1, const QString& capability = kCapability) {
        return m_http->post(kSessions, {{"requestId", id(requestId)}, {"capability", capability}});
    }
    HttpAnswer command(const QString& session, int requestId, const QString& kind, int index,
                       const QString& option = {}) {
        // The option key is left out when no option is given, because its mere presence on a SKIP
        // is refused as INVALID_REQUEST.
        QJsonObject body{{"requestId", id(requestId)}, {"kind", kind}, {"questionIndex", index}};
        if (!option.isEmpty())
            body.insert("optionKey", option);
        return m_http->post(kSessions + "/" + session + "/commands", body);
    }
    // The service's own record of a session: its commands in order, whether they were applied and
    // how often they were repeated. A session that is not listed gives an empty object, whose
    // commands then count as zero.
    QJsonObject sessionView(const QString& session) {
        for (const QJsonValue& entry : m_http->get("/__dev/practice").json.value("sessions").toArray()) {
            if (entry.toObject().value("sessionId").toString() == session)
                return entry.toObject();
        }
        return {};
    }

private Q_SLOTS:
    // QtTest runs this before each test and each data row, so sessions, request ids and an
    // advanced clock do not carry over. The service has to listen before its base URL is handed to
    // the client, and token() needs the client.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        token(kCapability);
    }

    // A whole round: eight Russian questions, each answered, revealed and moved on; the finish counts the
    // right answers.
    void roundPlaysToTheFinish() {
        const HttpAnswer created = create();
        QCOMPARE(created.status, 200);
        const QString session = created.text("sessionId");
        QVERIFY(!session.isEmpty());
        QCOMPARE(created.text("phase"), QStringLiteral("QUESTION"));
        QCOMPARE(created.json.value("questionCount").toInt(), 8);
        // Both times come from the same answer, so the test's own clock plays no part. A question
        // lasts 20 seconds, and up to a second may already have passed.
        const qint64 ms = QDateTime::fromString(created.text("serverTime"), Qt::ISODateWithMs)
                              .msecsTo(QDateTime::fromString(created.text("deadline"), Qt::ISODateWithMs));
        QVERIFY2(ms > 19'000 && ms <= 20'000, qPrintable(QString::number(ms)));

        // Creation used id 1; the sixteen commands take 11 to 26, so none of them is taken for a
        // repeat.
        int n = 10;
        int correct = 0;
        for (int index = 0; index < 8; ++index) {
            // The state is read again at the start of each turn, which shows that the NEXT before
            // it was stored and not merely answered.
            const HttpAnswer state = m_http->get(kSessions + "/" + session);
            QCOMPARE(state.json.value("questionIndex").toInt(), index);
            const QJsonObject question = state.json.value("question").toObject();
            QVERIFY(!question.value("text").toString().isEmpty());
            QCOMPARE(question.value("options").toArray().size(), 4);
            const HttpAnswer revealed = command(session, ++n, "ANSWER", index, "a");
            QCOMPARE(revealed.status, 200);
            const QJsonObject result = revealed.json.value("result").toObject();
            QVERIFY(!result.value("correctText").toString().isEmpty());
            // The test does not know the right answer. It picks "a" each time, which must be the
            // first option listed, and takes the count of right answers from the outcomes.
            QCOMPARE(result.value("selectedText").toString(),
                     question.value("options").toArray().at(0).toObject().value("text").toString());
            correct += result.value("outcome").toString() == "CORRECT";
            const HttpAnswer moved = command(session, ++n, "NEXT", index);
            QCOMPARE(moved.text("phase"),
                     index == 7 ? QStringLiteral("FINISHED") : QStringLiteral("QUESTION"));
        }
        QCOMPARE(m_http->get(kSessions + "/" + session).json.value("correct").toInt(), correct);
        // Eight answers and eight moves; the creation is not among the commands.
        QCOMPARE(sessionView(session).value("commands").toArray().size(), 16);
    }

    // A repeated request id changes nothing and is answered as the first time; the same id with another
    // command is a conflict.
    void repeatsCountOnce() {
        const HttpAnswer created = create(1);
        const QString session = created.text("sessionId");
        QCOMPARE(withoutTime(create(1).json), withoutTime(created.json));
        QCOMPARE(m_http->get("/__dev/practice").json.value("sessions").toArray().size(), 1);
        QCOMPARE(create(1, QString(64, u'd')).status, 401); // the token must be the capability sent

        const HttpAnswer first = command(session, 2, "SKIP", 0);
        QCOMPARE(first.json.value("result").toObject().value("outcome").toString(),
                 QStringLiteral("SKIPPED"));
        const HttpAnswer moved = command(session, 3, "NEXT", 0);
        QCOMPARE(moved.json.value("questionIndex").toInt(), 1);
        // The skip again, after the game moved on: the same reveal, and the game stays where it is.
        QCOMPARE(withoutTime(command(session, 2, "SKIP", 0).json), withoutTime(first.json));
        QCOMPARE(m_http->get(kSessions + "/" + session).json.value("questionIndex").toInt(), 1);
        QCOMPARE(command(session, 2, "ANSWER", 0, "b").code(), QStringLiteral("IDEMPOTENCY_CONFLICT"));

        const QJsonObject view = sessionView(session);
        // The creation refused with 401 is not counted as a repeat.
        QCOMPARE(view.value("creationRepeats").toInt(), 1);
        const QJsonArray commands = view.value("commands").toArray();
        // The two entries are the SKIP and the NEXT. The repeated SKIP raised the count on its own
        // entry, and the conflicting ANSWER with the same id neither added an entry nor raised
        // that count.
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands.at(0).toObject().value("repeats").toInt(), 1);
        QVERIFY(commands.at(0).toObject().value("applied").toBool());
    }

    // A command for a question that has moved on is answered with the state as it stands and changes nothing.
    void staleCommandChangesNothing() {
        const QString session = create().text("sessionId");
        const HttpAnswer answered = command(session, 2, "ANSWER", 0, "a");
        // The request id is new, so this is no repeat: the question is already revealed by the
        // answer, and the skip comes too late for it.
        const HttpAnswer late = command(session, 3, "SKIP", 0);
        QCOMPARE(late.status, 200);
        QCOMPARE(withoutTime(late.json), withoutTime(answered.json));
        const QJsonArray commands = sessionView(session).value("commands").toArray();
        // The late command is still recorded, as the second entry, but marked as not applied.
        QVERIFY(!commands.at(1).toObject().value("applied").toBool());
    }

    void refusals_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // A command that would be accepted. Most rows change one thing in it or in the token, so
        // the refusal can come from nothing else.
        const QJsonObject skip{{"requestId", id(5)}, {"kind", "SKIP"}, {"questionIndex", 0}};
        auto with = [&](const char* key, const QJsonValue& value) {
            QJsonObject body = skip;
            body.insert(key, value);
            return body;
        };
        QTest::newRow("no token") << "" << skip << 401 << "PRACTICE_TOKEN_INVALID";
        QTest::newRow("another capability") << QString(64, u'e') << skip << 401 << "PRACTICE_TOKEN_INVALID";
        QTest::newRow("unknown kind") << kCapability << with("kind", "PAUSE") << 400 << "INVALID_REQUEST";
        // Eight questions are numbered 0 to 7, so 8 is the first index outside.
        QTest::newRow("index out of range")
            << kCapability << with("questionIndex", 8) << 400 << "INVALID_REQUEST";
        QTest::newRow("index as text")
            << kCapability << with("questionIndex", "0") << 400 << "INVALID_REQUEST";
        QTest::newRow("option on a skip")
            << kCapability << with("optionKey", "a") << 400 << "INVALID_REQUEST";
        QTest::newRow("not a uuid") << kCapability << with("requestId", "17") << 400 << "INVALID_REQUEST";
        QTest::newRow("answer without option")
            << kCapability << with("kind", "ANSWER") << 400 << "INVALID_REQUEST";
        // This body has the right form but names an option the question lacks, hence 422 where the
        // malformed ones get 400.
        QJsonObject unknownOption = with("kind", "ANSWER");
        unknownOption.insert("optionKey", "z");
        QTest::newRow("unknown option") << kCapability << unknownOption << 422 << "UNKNOWN_OPTION";
    }
    void refusals() {
        QFETCH(QString, token);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // The session is created while the header still holds the matching capability; with the
        // row's token set first, the creation itself would be refused.
        const QString session = create().text("sessionId");
        // The fetched column hides the method of the same name, so the call needs this->.
        this->token(token);
        const HttpAnswer answer = m_http->post(kSessions + "/" + session + "/commands", body);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        QCOMPARE(sessionView(session).value("commands").toArray().size(), 0);
    }

    // The clock closes an unanswered question as TIMEOUT and, after an hour, ends the session.
    void clockClosesQuestionsAndSessions() {
        const QString session = create().text("sessionId");
        // One second past the 20 seconds of the question. Moving the service's clock spares the
        // test the wait.
        m_service->clock().advance(21);
        const HttpAnswer timedOut = m_http->get(kSessions + "/" + session);
        QCOMPARE(timedOut.text("phase"), QStringLiteral("REVEAL"));
        QCOMPARE(timedOut.json.value("result").toObject().value("outcome").toString(),
                 QStringLiteral("TIMEOUT"));
        // Nobody chose an option, so the key is absent and not an empty text.
        QVERIFY(!timedOut.json.value("result").toObject().contains("selectedText"));
        // The skip the client sends at zero finds the question closed: the timeout stands.
        QCOMPARE(command(session, 2, "SKIP", 0).json.value("result").toObject().value("outcome").toString(),
                 QStringLiteral("TIMEOUT"));

        m_service->clock().advance(3600);
        const HttpAnswer expired = m_http->get(kSessions + "/" + session);
        QCOMPARE(expired.status, 401);
        QCOMPARE(expired.code(), QStringLiteral("PRACTICE_SESSION_EXPIRED"));
        QCOMPARE(command(session, 3, "NEXT", 0).status, 401);
        // The first creation's request id does not bring the ended session back: the repeat is
        // refused too.
        QCOMPARE(create().status, 401);
        QCOMPARE(m_http->get(kSessions + "/unknown").code(), QStringLiteral("PRACTICE_SESSION_NOT_FOUND"));
    }
};

// The network client needs an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestDevservicePractice)
#include "test_devservice_practice.moc"
