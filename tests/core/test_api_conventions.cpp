// The request pattern, QaHttpClient and the compatibility check against the local service.
#include "await_task.h"
#include "dev_service.h"
#include "diagnostics/qa_diagnostics.h"
#include "diagnostics_capture.h"
#include "network/api_client.h"
#include "network/api_failures.h"
#include "network/compatibility_api.h"
#include "network/qa_http_client.h"
#include "network/unexpected_errors.h"
#include "test_config.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace velmarisa;
using devservice::Reply;
using testing::awaitTask;

// The tests send requests through CompatibilityApi, ApiClient or the bare HTTP client and then
// look at both ends of the exchange: the requests a DevService on a local port recorded, and the
// events a DiagnosticsCapture collected. One service is shared by the whole class, so init()
// clears its recorded requests and puts the diagnostics back to the development configuration
// before every test and data row. A test queues its answer with respondNext() before it sends.
// Broken connections come from a plain QTcpServer instead, and the address and request id tests
// send nothing.
Q_DECLARE_METATYPE(devservice::Reply)

namespace {
// The four ways a check can end: the first two are returned results, the last two stand for the
// exceptions CompatibilityFailure and DecodeError.
enum class Outcome { compatible, upgradeRequired, failure, decodeError };
}
// The macro specialises a Qt template, so it has to stand outside the anonymous namespace that
// holds the enum.
Q_DECLARE_METATYPE(Outcome)

class TestApiConventions : public QObject {
    Q_OBJECT

    devservice::DevService m_service;

    // Reads the port at each call, so it gives a usable address only once initTestCase() has made
    // the service listen.
    AppConfig config(AppEnvironment environment = AppEnvironment::development) const {
        return localConfig(m_service.port(), environment);
    }

private Q_SLOTS:
    // Port 0 leaves the choice of a free port to the system, so no fixed port has to be available
    // on the machine.
    void initTestCase() { QVERIFY(m_service.listen(0) != 0); }

    // Qt Test calls this before each data row as well, which is what lets compatibility() expect
    // exactly one recorded request per row.
    void init() {
        m_service.clearRequests();
        QaDiagnostics::configure(config());
    }

    void compatibility_data() {
        // A row steers the service either through its mode or, when reply is set, through one
        // canned answer; with a canned answer the mode stays normal.
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::optional<Reply>>("reply");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("minimum");
        const int normal = int(devservice::CompatibilityMode::normal);
        QTest::newRow("compatible") << normal << std::optional<Reply>() << Outcome::compatible << "1.1.7";
        QTest::newRow("upgrade") << int(devservice::CompatibilityMode::upgradeRequired)
                                 << std::optional<Reply>() << Outcome::upgradeRequired << "1.2.0";
        // Rows that end in an exception leave minimum empty, because it is compared only when
        // check() returns a result.
        QTest::newRow("service fails") << int(devservice::CompatibilityMode::failing)
                                       << std::optional<Reply>() << Outcome::failure << "";
        // A missing minimum does not spoil the answer: the result carries a dash as the text to
        // show.
        QTest::newRow("compatible without minimum")
            << normal << std::optional(Reply::json(200, {{"status", "COMPATIBLE"}})) << Outcome::compatible
            << "—";
        // COMPATIBLE is the only status here that lets the player through; an unfamiliar one such
        // as DEPRECATED, or none at all as in the next row, counts as an upgrade being required.
        QTest::newRow("other status without minimum")
            << normal << std::optional(Reply::json(200, {{"status", "DEPRECATED"}}))
            << Outcome::upgradeRequired << "—";
        QTest::newRow("no status") << normal
                                   << std::optional(Reply::json(200, {{"minimumSupportedVersion", "2.0.0"}}))
                                   << Outcome::upgradeRequired << "2.0.0";
        // The number 2 is not turned into the text "2"; a minimum that is not a string is treated
        // like a missing one.
        QTest::newRow("numeric minimum")
            << normal
            << std::optional(Reply::json(200, {{"status", "COMPATIBLE"}, {"minimumSupportedVersion", 2}}))
            << Outcome::compatible << "—";
        // 304 lies outside 200 to 299 and comes with an empty body. The row expects a failure and
        // not a decode error, so the status has to be judged before the body.
        QTest::newRow("redirect status counts as failure")
            << normal << std::optional(Reply{304, {}, {}}) << Outcome::failure << "";
        // "[]" is valid JSON but not an object, and must fail to decode just as the HTML in the
        // next row does.
        QTest::newRow("array body") << normal << std::optional(Reply{200, {}, "[]"}) << Outcome::decodeError
                                    << "";
        QTest::newRow("HTML body") << normal << std::optional(Reply{200, {}, "<html></html>"})
                                   << Outcome::decodeError << "";
    }
    void compatibility() {
        QFETCH(int, mode);
        QFETCH(std::optional<Reply>, reply);
        QFETCH(Outcome, outcome);
        QFETCH(QString, minimum);
        m_service.setCompatibilityMode(devservice::CompatibilityMode(mode));
        if (reply)
            m_service.respondNext("GET", "/compatibility", *reply);
        // A failing QCOMPARE returns from the function at once, so the mode is restored by a
        // guard; otherwise the next tests would inherit it from the shared service.
        auto restore =
            qScopeGuard([&] { m_service.setCompatibilityMode(devservice::CompatibilityMode::normal); });

        CompatibilityApi api(config(), testHttp());
        try {
            const CompatibilityResult result = awaitTask(api.check());
            // If check() returns although the row expects an exception, this comparison fails too,
            // since it can only yield compatible or upgradeRequired. No separate check for a
            // missing exception is needed.
            QCOMPARE(result.status == CompatibilityStatus::compatible ? Outcome::compatible
                                                                      : Outcome::upgradeRequired,
                     outcome);
            QCOMPARE(result.minimumSupportedVersion, minimum);
        } catch (const CompatibilityFailure&) {
            QCOMPARE(outcome, Outcome::failure);
        } catch (const DecodeError&) {
            QCOMPARE(outcome, Outcome::decodeError);
        }

        // Holds for the failing rows as well: a bad answer must not lead to a second request.
        QCOMPARE(m_service.requests().size(), 1);
        const devservice::RecordedRequest& sent = m_service.requests().first();
        QCOMPARE(sent.path, QStringLiteral("/compatibility"));
        // Compared as one string, so the order of the parameters counts along with their values.
        QCOMPARE(sent.query, QStringLiteral("appVersion=1.1.7&protocolVersion=1.0.0&platform=windows"));
        QCOMPARE(sent.header("x-player-version").value_or(""), QByteArray("1.1.7"));
        // The check goes out without credentials, and as a GET without a body it names no content
        // type.
        QVERIFY(!sent.header("authorization"));
        QVERIFY(!sent.header("content-type"));
    }

    void errorBodyCanBeReadAgain() {
        DiagnosticsCapture capture;
        m_service.respondNext("GET", "/v1/anything",
                              Reply::error(422, "PROFILE_INCOMPLETE", "Заполните профиль"));
        const auto http = testHttp();
        const HttpResponse response =
            awaitTask(http->send({"GET", QUrl(m_service.baseUrl() + "/v1/anything"), {}, std::nullopt}));
        QCOMPARE(response.status(), 422);
        const QByteArray first = awaitTask(response.body());
        // Awaiting the body a second time must give the same bytes, so reading it may not use it
        // up.
        QCOMPARE(awaitTask(response.body()), first);
        QCOMPARE(ApiClient::decodeObject(first).value("message").toString(),
                 QStringLiteral("Заполните профиль"));

        const auto events = capture.events("rest.response");
        QCOMPARE(events.size(), 1);
        // The whole key list is compared, so any added field, such as the server's message, would
        // fail here.
        QCOMPARE(events[0].keys(),
                 (QStringList{"durationMs", "errorCode", "event", "method", "route", "status"}));
        // The code appears only in the body, so the client has read the body for the log, and the
        // caller still gets it in full.
        QCOMPARE(events[0].value("errorCode").toString(), QStringLiteral("PROFILE_INCOMPLETE"));
        QCOMPARE(events[0].value("route").toString(), QStringLiteral("/v1/anything"));
        QCOMPARE(events[0].value("status").toInt(), 422);
    }

    void unreadableErrorBodiesLogNoCode_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // None of the three bodies yields a code: the first is not JSON, the second has a number
        // where a string is expected, the third is empty.
        QTest::newRow("500 with HTML")
            << 500 << QByteArray("<html><body>Internal Server Error</body></html>");
        QTest::newRow("409 with numeric code") << 409 << QByteArray(R"({"code":409,"message":"conflict"})");
        QTest::newRow("404 empty") << 404 << QByteArray();
    }
    void unreadableErrorBodiesLogNoCode() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        DiagnosticsCapture capture;
        m_service.respondNext("POST", "/v1/commands", Reply{status, {{"content-type", "text/html"}}, body});
        const auto http = testHttp();
        const HttpResponse response =
            awaitTask(http->send({"POST", QUrl(m_service.baseUrl() + "/v1/commands"), {}, QByteArray("{}")}));
        QCOMPARE(response.status(), status);
        QCOMPARE(awaitTask(response.body()), body);
        const auto events = capture.events("rest.response");
        QCOMPARE(events.size(), 1);
        // The key has to be present and hold null. That keeps an error without a readable code
        // apart from a success, whose event has no errorCode key at all.
        QVERIFY(events[0].contains("errorCode"));
        QVERIFY(events[0].value("errorCode").isNull());
    }

    void successIsLoggedWithoutErrorCode() {
        DiagnosticsCapture capture;
        CompatibilityApi api(config(), testHttp());
        awaitTask(api.check());
        QCOMPARE(capture.events("rest.request").size(), 1);
        const auto responses = capture.events("rest.response");
        QCOMPARE(responses.size(), 1);
        QCOMPARE(responses[0].keys(), (QStringList{"durationMs", "event", "method", "route", "status"}));
        QCOMPARE(responses[0].value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(responses[0].value("route").toString(), QStringLiteral("/compatibility"));
    }

    void productionSendsTheVersionButLogsNothing() {
        // Replaces the development configuration set by init(); the next init() puts it back.
        QaDiagnostics::configure(config(AppEnvironment::production));
        DiagnosticsCapture capture;
        CompatibilityApi api(config(AppEnvironment::production), testHttp());
        awaitTask(api.check());
        // Checks all captured lines and not just the request events, so nothing whatever may be
        // written in production.
        QVERIFY(capture.lines().isEmpty());
        QCOMPARE(m_service.requests().last().header("x-player-version").value_or(""), QByteArray("1.1.7"));
    }

    void anExistingVersionHeaderIsKept() {
        m_service.respondNext("GET", "/v1/version", Reply::json(200, {}));
        const auto http = testHttp();
        awaitTask(http->send({"GET",
                              QUrl(m_service.baseUrl() + "/v1/version"),
                              {{"X-Player-Version", "2.0.0"}},
                              std::nullopt}));
        const devservice::RecordedRequest& sent = m_service.requests().last();
        int versionHeaders = 0;
        for (const auto& [name, value] : sent.headers) {
            // Header names are matched regardless of case, so a second header added by the client
            // in another spelling would be counted and fail the test.
            if (name.compare("x-player-version", Qt::CaseInsensitive) == 0) {
                ++versionHeaders;
                QCOMPARE(value, QByteArray("2.0.0"));
            }
        }
        QCOMPARE(versionHeaders, 1);
    }

    void transportErrorsAreLoggedAndPassedOn() {
        // Listening and closing again yields a port number on which nothing answers, so the
        // connection is refused straight away instead of timing out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();

        DiagnosticsCapture capture;
        CompatibilityApi api(localConfig(port), testHttp());
        // The code is checked inside the catch block, which is skipped if nothing is thrown; the
        // flag makes that case fail.
        bool thrown = false;
        try {
            awaitTask(api.check());
        } catch (const TransportError& error) {
            thrown = true;
            QCOMPARE(error.code(), QNetworkReply::ConnectionRefusedError);
        }
        QVERIFY(thrown);
        const auto events = capture.events("rest.transport_error");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].value("errorType").toString(), QStringLiteral("ConnectionRefusedError"));
        QCOMPARE(events[0].value("route").toString(), QStringLiteral("/compatibility"));
        QVERIFY(events[0].contains("durationMs"));
        // A request that never got an answer is logged as a transport error only, not as a
        // response too.
        QVERIFY(capture.events("rest.response").isEmpty());
    }

    // A 500 whose body is cut short: the broken connection is a transport failure, logged as one.
    void aBrokenErrorBodyIsATransportError_data() {
        QTest::addColumn<int>("closeAfterMs");
        // With 0 the connection closes right behind the head; with 100 the client has time to take
        // in the head and is already waiting for the rest of the body when it breaks.
        QTest::newRow("closed with the head") << 0;
        QTest::newRow("closed after a pause") << 100;
    }
    void aBrokenErrorBodyIsATransportError() {
        QFETCH(int, closeAfterMs);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, closeAfterMs] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, closeAfterMs] {
                socket->readAll();
                // The head promises 400 bytes but only the 16 of {"code":"BROKEN" follow, so
                // closing the connection leaves 384 outstanding and the client can tell that the
                // body is incomplete.
                socket->write("HTTP/1.1 500 Internal Server Error\r\ncontent-type: application/json\r\n"
                              "content-length: 400\r\n\r\n{\"code\":\"BROKEN\"");
                socket->flush();
                // The socket is the timer's context object, so the callback is dropped if the
                // socket is destroyed before the delay ends.
                QTimer::singleShot(closeAfterMs, socket, [socket] { socket->disconnectFromHost(); });
            });
        });

        DiagnosticsCapture capture;
        const auto http = testHttp();
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/v1/player/profile").arg(server.serverPort()));
        const HttpRequest request{"GET", url, {}, std::nullopt};
        // The exception comes from send() itself, although a status of 500 has arrived: an error
        // body is read before the response is handed out.
        QVERIFY_THROWS_EXCEPTION(TransportError, awaitTask(http->send(request)));
        const auto events = capture.events("rest.transport_error");
        QCOMPARE(events.size(), 1);
        // Neither status nor errorCode may appear, even though the head and part of a code were
        // received.
        QCOMPARE(events[0].keys(), (QStringList{"durationMs", "errorType", "event", "method", "route"}));
        QCOMPARE(events[0].value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(events[0].value("route").toString(), QStringLiteral("/v1/player/profile"));
        QCOMPARE(events[0].value("errorType").toString(), QStringLiteral("RemoteHostClosedError"));
        QVERIFY(capture.events("rest.response").isEmpty());
    }

    // The caller gives up; the request itself runs to its answer.
    void timeoutFailsTheCallerButNotTheRequest() {
        DiagnosticsCapture capture;
        m_service.respondNext("POST", "/v1/slow", Reply::json(200, {{"done", true}}));
        // The answer takes 400 ms against the caller's limit of 50 ms, so the timeout comes well
        // before it.
        m_service.delayNext("POST", "/v1/slow", 400);
        ApiClient client(config(), testHttp());
        ApiRequest request{"POST", client.resolvedUrl("/v1/slow"), {}, ApiClient::emptyBody(),
                           {},     std::chrono::milliseconds(50)};
        QVERIFY_THROWS_EXCEPTION(TimeoutError, awaitTask(client.send(std::move(request))));
        // Nothing may be logged yet, which shows that the timeout struck while the request was
        // still under way.
        QVERIFY(capture.events("rest.response").isEmpty());
        // Keeps the event loop running until the late answer has been logged, for at most 5
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(capture.events("rest.response").size(), 1, 5000);
        QCOMPARE(capture.events("rest.response")[0].value("status").toInt(), 200);
    }

    void requestHeadersAndBodies() {
        m_service.respondNext("POST", "/v1/player/tournaments/t%2F1%20x/enroll", Reply::json(200, {}));
        ApiClient client(config(), testHttp());
        // segment() turns "t/1 x" into "t%2F1%20x", so the slash stays inside one path segment.
        // The path recorded below shows that appendedUrl() does not encode the percent signs
        // again.
        ApiRequest request{
            "POST",
            client.appendedUrl("/v1/player/tournaments/" + ApiClient::segment("t/1 x") + "/enroll"),
            "token-1",
            ApiClient::emptyBody(),
            {{"x-request-id", "1700000000000000"}},
            {}};
        QCOMPARE(awaitTask(client.send(std::move(request))).status(), 200);
        const devservice::RecordedRequest& sent = m_service.requests().last();
        QCOMPARE(sent.path, QStringLiteral("/v1/player/tournaments/t%2F1%20x/enroll"));
        // emptyBody() is an empty JSON object and not zero bytes, which is why a content type goes
        // with it.
        QCOMPARE(sent.body, QByteArray("{}"));
        QCOMPARE(sent.header("authorization").value_or(""), QByteArray("Bearer token-1"));
        QCOMPARE(sent.header("content-type").value_or(""), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(sent.header("x-request-id").value_or(""), QByteArray("1700000000000000"));
    }

    void addressForms_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QueryParameters>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/v1/player/profile" << QueryParameters{} << "/v1/player/profile";
        QTest::newRow("segment with slash and space") << "/v1/player/leagues/" + ApiClient::segment("a/b c")
                                                      << QueryParameters{} << "/v1/player/leagues/a%2Fb%20c";
        // Each Cyrillic letter becomes its two UTF-8 bytes, for example Л becomes %D0%9B, and the
        // literal percent sign becomes %25.
        QTest::newRow("segment with Cyrillic and percent")
            << "/v1/x/" + ApiClient::segment("Лига 100%") << QueryParameters{}
            << "/v1/x/%D0%9B%D0%B8%D0%B3%D0%B0%20100%25";
        // Left as they are, & would start a new parameter and + could be read as a space, so both
        // are encoded inside the value, as is = in the cursor.
        QTest::newRow("query is encoded")
            << "/v1/player/tournaments" << QueryParameters{{"search", "C++ & Ко"}, {"cursor", "a=b"}}
            << "/v1/player/tournaments?search=C%2B%2B%20%26%20%D0%9A%D0%BE&cursor=a%3Db";
    }
    void addressForms() {
        QFETCH(QString, path);
        QFETCH(QueryParameters, query);
        QFETCH(QString, expected);
        // The client only builds addresses here, so the host need not exist.
        ApiClient client(AppConfig(QUrl("https://api.example.org"), QUrl("wss://api.example.org/v1/realtime"),
                                   AppEnvironment::production),
                         testHttp());
        const QString base = QStringLiteral("https://api.example.org");
        // The base has no path of its own, so appending and resolving must agree. FullyEncoded
        // keeps toString() from showing escapes such as %20 in decoded form.
        QCOMPARE(client.appendedUrl(path, query).toString(QUrl::FullyEncoded), base + expected);
        QCOMPARE(client.resolvedUrl(path, query).toString(QUrl::FullyEncoded), base + expected);
    }

    void timestampRequestIdIsMicroseconds() {
        const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
        const QByteArray id = ApiClient::timestampRequestId();
        const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000;
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        QVERIFY(ok);
        // Both bounds are cut to whole milliseconds while the id may carry microseconds. If all
        // three fall within millisecond 5, before and after are 5000 but the id may be as high as
        // 5999, hence the added 999.
        QVERIFY(value >= before && value <= after + 999);
    }

    // The diagnostics configuration is set through a static call and outlasts each test, so the
    // last step leaves it on the test environment.
    void cleanupTestCase() { QaDiagnostics::configure(config(AppEnvironment::test)); }
};

// Nothing here needs a window, so the tests run with a core application, whose event loop the
// network calls and timers rely on.
QTEST_GUILESS_MAIN(TestApiConventions)
#include "test_api_conventions.moc"
