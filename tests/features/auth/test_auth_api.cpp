/*
 * Runs AuthApi against a local stub HTTP service and pins its wire contract: the exact bytes of
 * each body, the presence or absence of the bearer header, and the kind of exception each bad
 * answer leads to. Each test scripts the answers by path, awaits the calls one after another, and
 * then reads the recorded requests in call order. Failures fall into three groups that callers can
 * tell apart: AuthFailure for a refusal, DecodeError for an answer that cannot be read, and
 * TimeoutError for silence.
 */
#include "await_task.h"
#include "stub_service.h"
#include "test_config.h"

#include "features/auth/auth_api.h"
#include "network/unexpected_errors.h"

#include <QTcpServer>
#include <QtTest>

using namespace velmarisa;

namespace {

// The tests exercise HTTP calls only, so the realtime address merely completes the configuration
// and is never connected to.
AppConfig configFor(const QString& baseUrl) {
    return AppConfig(QUrl(baseUrl), QUrl(QStringLiteral("ws://127.0.0.1:1/v1/realtime")),
                     AppEnvironment::test);
}

QJsonObject tokensAnswer() {
    return {{"accessToken", "access-1"},
            {"refreshToken", "refresh-1"},
            {"accessExpiresAt", "2025-03-05T12:00:00.000Z"},
            {"sessionId", "session-1"}};
}

// The device object exactly as it must appear inside the bodies. The tests pass only the install
// id i-1; platform and version are filled in by the client, so this literal must change whenever
// the values it reports do.
const QByteArray device = R"({"installId":"i-1","platform":"windows","appVersion":"1.1.7"})";

} // namespace

class TestAuthApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Bodies are compared as bytes, not as parsed JSON, so a changed key order, added whitespace
    // or an extra key fails the test.
    void bodiesKeepTheirKeyOrder() {
        StubService service;
        for (const char* path :
             {"/v1/auth/login", "/v1/auth/verify", "/v1/auth/refresh", "/v1/auth/provider/login"})
            service.on(QString::fromLatin1(path), StubService::Reply::json(200, tokensAnswer()));
        service.on(QStringLiteral("/v1/auth/provider/challenge"),
                   StubService::Reply::json(200, {{"nonce", "n"}, {"challengeId", "c"}}));
        AuthApi api(configFor(service.baseUrl()), testHttp());

        // Cyrillic in both fields shows that text goes out as plain UTF-8 and not as escape
        // sequences.
        const AuthTokens tokens = testing::awaitTask(api.login("ира@example.ru", "пароль", "i-1"));
        QCOMPARE(tokens.sessionId, std::optional<QString>("session-1"));
        testing::awaitTask(api.verify("ch-1", "123456", "i-1"));
        testing::awaitTask(api.refresh("refresh-0", "req-1"));
        testing::awaitTask(api.providerChallenge("google", "req-2", "i-1"));
        // Without an authorization code the key is left out altogether, not sent as null. The next
        // call passes one, and it is appended as the last key.
        testing::awaitTask(api.providerLogin("google", "req-2", "i-1", "ch-2", "identity", std::nullopt));
        testing::awaitTask(
            api.providerLogin("apple", "req-3", "i-1", "ch-3", "identity", QStringLiteral("auth-code")));

        // Listed in the order of the calls above, because the loop below pairs them with the
        // recorded requests by index.
        const QList<QByteArray> expected{
            R"({"operation":"login","identifier":"ира@example.ru","password":"пароль","audience":"player","device":)" +
                device + "}",
            R"({"operation":"verify","challengeId":"ch-1","code":"123456","device":)" + device + "}",
            R"({"operation":"refresh","refreshToken":"refresh-0","requestId":"req-1"})",
            R"({"provider":"google","requestId":"req-2","device":)" + device + "}",
            R"({"provider":"google","requestId":"req-2","device":)" + device +
                R"(,"challengeId":"ch-2","identityToken":"identity"})",
            R"({"provider":"apple","requestId":"req-3","device":)" + device +
                R"(,"challengeId":"ch-3","identityToken":"identity","authorizationCode":"auth-code"})"};
        // Checked before the loop, which indexes the recorded requests up to the expected count.
        QCOMPARE(service.requests().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(service.requests()[i].body, expected[i]);
            QVERIFY(service.requests()[i].header("content-type").startsWith("application/json"));
            // An empty value means the header is absent: these calls run before there is a usable
            // access token.
            QCOMPARE(service.requests()[i].header("authorization"), QByteArray());
        }
    }

    void authenticatedCallsCarryTheBearer() {
        StubService service;
        service.on(QStringLiteral("/v1/auth/logout"), StubService::Reply::json(200, {}));
        service.on(QStringLiteral("/v1/auth/logout-all"), StubService::Reply::json(200, {{"revoked", 2}}));
        AuthApi api(configFor(service.baseUrl()), testHttp());
        testing::awaitTask(api.logout("tok"));
        testing::awaitTask(api.logoutAll("tok"));
        // Logout has nothing to say, yet it still posts an empty JSON object and not an empty
        // body.
        QCOMPARE(service.requests()[0].body, QByteArray("{}"));
        QCOMPARE(service.requests()[1].body, QByteArray(R"({"keepCurrent":true})"));
        for (const auto& request : service.requests())
            QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
    }

    // Two things are derived from a refusal. The code is taken from the body only if it is text,
    // otherwise it becomes AUTH_ERROR. The session counts as lost on a 401 with whatever code, and
    // also when the code says the account is disabled or suspended, even under a 400; another code
    // under a 403 leaves it alone.
    void refusals_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("invalidatesSession");
        QTest::newRow("401 any code") << 401 << QByteArray(R"({"code":"WHATEVER"})") << "WHATEVER" << true;
        QTest::newRow("403 disabled")
            << 403 << QByteArray(R"({"code":"ACCOUNT_DISABLED"})") << "ACCOUNT_DISABLED" << true;
        QTest::newRow("403 other") << 403 << QByteArray(R"({"code":"FORBIDDEN"})") << "FORBIDDEN" << false;
        QTest::newRow("400 suspended")
            << 400 << QByteArray(R"({"code":"ACCOUNT_SUSPENDED"})") << "ACCOUNT_SUSPENDED" << true;
        QTest::newRow("numeric code") << 409 << QByteArray(R"({"code":7})") << "AUTH_ERROR" << false;
        QTest::newRow("no code") << 500 << QByteArray("{}") << "AUTH_ERROR" << false;
    }
    void refusals() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(bool, invalidatesSession);
        StubService service;
        service.on(QStringLiteral("/v1/auth/refresh"), StubService::Reply{status, body});
        AuthApi api(configFor(service.baseUrl()), testHttp());
        try {
            testing::awaitTask(api.refresh("r", "id"));
            // Without this line a call that wrongly succeeded would let the test pass with nothing
            // checked.
            QFAIL("a refusal must raise AuthFailure");
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), code);
            QCOMPARE(failure.statusCode(), std::optional<int>(status));
            QCOMPARE(failure.invalidatesSession(), invalidatesSession);
        }
    }

    // These answers say nothing about the account, so they must not look like a refusal. The rows
    // fail at different depths: not JSON at all, JSON that is not an object, and an object without
    // the refresh token. By contrast, a 500 with an empty object can be read and counts as a
    // refusal above.
    void undecodableAnswersAreNotRefusals_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("502 html") << 502 << QByteArray("<html>Bad gateway</html>");
        QTest::newRow("200 array") << 200 << QByteArray("[]");
        QTest::newRow("200 tokens without refresh token")
            << 200 << QByteArray(R"({"accessToken":"a","accessExpiresAt":"2025-03-05T12:00:00Z"})");
    }
    void undecodableAnswersAreNotRefusals() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        StubService service;
        service.on(QStringLiteral("/v1/auth/login"), StubService::Reply{status, body, "text/html"});
        AuthApi api(configFor(service.baseUrl()), testHttp());
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::awaitTask(api.login("a", "b", "i")));
    }

    // The accepted length runs from 32 to 16384 characters, both included, and the rows sit on
    // each side of both limits. A number is refused and not converted to text.
    void exchangeChecksTheIdentityTokenLength_data() {
        QTest::addColumn<QJsonValue>("identityToken");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("31") << QJsonValue(QString(31, 'x')) << false;
        QTest::newRow("32") << QJsonValue(QString(32, 'x')) << true;
        QTest::newRow("16384") << QJsonValue(QString(16384, 'x')) << true;
        QTest::newRow("16385") << QJsonValue(QString(16385, 'x')) << false;
        QTest::newRow("not text") << QJsonValue(12345) << false;
    }
    void exchangeChecksTheIdentityTokenLength() {
        QFETCH(QJsonValue, identityToken);
        QFETCH(bool, accepted);
        StubService service;
        service.on(QStringLiteral("/v1/auth/provider/google-desktop/exchange"),
                   StubService::Reply::json(200, {{"identityToken", identityToken}}));
        AuthApi api(configFor(service.baseUrl()), testHttp());
        // Shared by both branches, so accepted and refused rows send the same request.
        auto exchange = [&] {
            return testing::awaitTask(api.googleDesktopExchange("req", "ch", "code", "verifier",
                                                                "http://127.0.0.1:5/oauth2/callback", "i-1"));
        };
        if (accepted) {
            QCOMPARE(exchange(), identityToken.toString());
        } else {
            try {
                exchange();
                QFAIL("the token must be refused");
            } catch (const AuthFailure& failure) {
                QCOMPARE(failure.code(), QStringLiteral("INVALID_PROVIDER_PROOF"));
                // The service answered 200 and the client itself refused the token, so there is no
                // failing status to report.
                QCOMPARE(failure.statusCode(), std::nullopt);
            }
        }
        // Checked for refused rows too, since the length can be judged only after the request has
        // been answered.
        QCOMPARE(
            service.requests().first().body,
            R"({"provider":"google","requestId":"req","challengeId":"ch","code":"code","codeVerifier":"verifier",)"
            R"("redirectUri":"http://127.0.0.1:5/oauth2/callback","device":)" +
                device + "}");
    }

    // Each of these calls has its own idea of success and its own failure code. A 204 for the
    // session list becomes SESSION_EXPIRED without a status, and a failed revoke becomes
    // SESSION_REVOKE_FAILED. The settings read passes on the code and status it received, even
    // from a 201.
    void sessionReadsHaveFixedFailureCodes() {
        StubService service;
        service.on(QStringLiteral("/v1/auth/sessions"), StubService::Reply{204, {}});
        service.on(QStringLiteral("/v1/auth/sessions/a b"), StubService::Reply{500, "{}"});
        service.on(QStringLiteral("/v1/auth/access-settings"),
                   StubService::Reply::json(201, {{"code", "ODD"}}));
        AuthApi api(configFor(service.baseUrl()), testHttp());
        try {
            testing::awaitTask(api.sessions("t"));
            QFAIL("204 is not a session list");
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("SESSION_EXPIRED"));
            QCOMPARE(failure.statusCode(), std::nullopt);
        }
        try {
            testing::awaitTask(api.revokeSession("t", "a b"));
            QFAIL("500 is a refusal");
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("SESSION_REVOKE_FAILED"));
        }
        // Index 1 is the revoke, the second call of this test.
        QCOMPARE(service.requests()[1].method, QByteArray("DELETE"));
        try {
            testing::awaitTask(api.accessSettings("t"));
            QFAIL("only 200 is success for the settings read");
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("ODD"));
            QCOMPARE(failure.statusCode(), std::optional<int>(201));
        }
    }

    void postsGiveUpAfterTheTimeout() {
        // Accepts connections and never answers.
        QTcpServer silent;
        // Port 0 lets the system choose a free port, which is read back for the base URL.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        // The third argument shortens the time limit to 200 ms, so the test does not have to sit
        // through the default one.
        AuthApi api(configFor(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort())), testHttp(),
                    std::chrono::milliseconds(200));
        QVERIFY_THROWS_EXCEPTION(TimeoutError, testing::awaitTask(api.login("a", "b", "i")));
    }
};

QTEST_GUILESS_MAIN(TestAuthApi)
#include "test_auth_api.moc"
