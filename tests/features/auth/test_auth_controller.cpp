/*
 * Checks the life of a session in AuthController, from restoring it out of storage through login,
 * registration and refresh to logout, by status, stored entries, requests sent and diagnostics
 * lines. Each test builds its own Fixture, may store a session, calls restore to load it, and then
 * moves the fake clock or stops the service to force the case it needs. Time moves only when a
 * test advances the clock, so expiry is exact and needs no waiting. The diagnostics sink is shared
 * by the whole run, and its lines are cleared before every test.
 */
#include "await_task.h"
#include "fake_clock.h"
#include "stub_service.h"
#include "test_config.h"
#include "test_storage.h"

#include "diagnostics/qa_diagnostics.h"
#include "features/auth/auth_controller.h"
#include "network/unexpected_errors.h"
#include "storage/memory_storage.h"
#include "time/iso_date_time.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

AppConfig configFor(const QString& baseUrl) {
    return AppConfig(QUrl(baseUrl), QUrl(QStringLiteral("ws://127.0.0.1:1/v1/realtime")),
                     AppEnvironment::development);
}

// The service's token answer, expiring an hour after the fake clock's now.
QJsonObject tokensAnswer(const FakeClock& clock, const QString& suffix) {
    // The suffix marks which answer a token came from: "new" gives access-new, refresh-new and
    // session-new, so a test can tell a refreshed token from the stored one.
    return {{"accessToken", "access-" + suffix},
            {"refreshToken", "refresh-" + suffix},
            {"accessExpiresAt", formatIsoDateTime(clock.now().addSecs(3600))},
            {"sessionId", "session-" + suffix}};
}

// One controller over a scripted service, an in-memory storage and a fake clock.
struct Fixture {
    FakeClock clock;
    StubService service;
    // Shared with the controller's session store, so a test can place entries before restore and
    // inspect what is left afterwards.
    std::shared_ptr<SecureStorage> storage;
    // Declared last and therefore destroyed first, while the clock, service and storage it was
    // built on still exist.
    std::unique_ptr<AuthController> controller;

    // The default argument is evaluated on every call, so each fixture starts with an empty
    // storage of its own.
    explicit Fixture(std::shared_ptr<SecureStorage> withStorage = std::make_shared<MemoryStorage>())
        : storage(std::move(withStorage)) {
        controller =
            std::make_unique<AuthController>(AuthApi(configFor(service.baseUrl()), testHttp()),
                                             SecureSessionStore(storage), GoogleDesktopSettings{}, clock);
    }
    // Valid only while the fixture holds a MemoryStorage. The cast is unchecked, so a test that
    // passes in another storage must not call this.
    MemoryStorage& memory() { return static_cast<MemoryStorage&>(*storage); }
    // A stored session whose access token expires the given seconds from now.
    void storeSession(qint64 expiresInSeconds) {
        // Writes through the same store class the controller reads with, so the tests do not
        // depend on the stored format. A negative number of seconds gives a token that has already
        // expired. The controller notices the session only at restore, so this has to come first.
        testing::awaitTask(SecureSessionStore(storage).write(
            {QStringLiteral("access-old"), QStringLiteral("refresh-old"),
             clock.now().addSecs(expiresInSeconds), QStringLiteral("session-old")}));
    }
};

} // namespace

class TestAuthController : public QObject {
    Q_OBJECT

    QStringList m_lines;

private Q_SLOTS:
    // The sink is installed once and captures this object, which outlives all the tests.
    void initTestCase() {
        QaDiagnostics::configure(configFor(QStringLiteral("http://127.0.0.1:1")));
        QaDiagnostics::setSink([this](const QString& line) { m_lines.append(line); });
    }
    // Several tests look at the last line or count matching lines, so lines from an earlier test
    // or row must not remain.
    void init() { m_lines.clear(); }

    // The expected total of two refreshes is one by restore, because the stored token expired a
    // minute ago, and one shared by all ten callers after the clock has moved. Without sharing,
    // the same refresh token would be sent ten times.
    void tenSimultaneousCallersShareOneRefresh() {
        Fixture f;
        f.storeSession(-60);
        f.service.on("/v1/auth/refresh", [&](const StubService::Request&) {
            return StubService::Reply::json(200, tokensAnswer(f.clock, "new"));
        });
        testing::awaitTask(f.controller->restore());
        QCOMPARE(f.controller->status(), AuthStatus::signedIn);
        f.service.on("/v1/auth/refresh", [&](const StubService::Request&) {
            return StubService::Reply::json(200, tokensAnswer(f.clock, "third"));
        });
        // The token from restore was valid for exactly an hour, so this leaves it 0 seconds.
        f.clock.advance(3600 * 1000);

        // A QCoro task starts running when it is created, so all ten calls are under way before
        // the first one is awaited. Awaiting inside this loop would run them one by one and test
        // nothing.
        std::vector<QCoro::Task<QString>> callers;
        for (int i = 0; i < 10; ++i)
            callers.push_back(f.controller->validAccessToken());
        for (auto& caller : callers)
            QCOMPARE(testing::awaitTask(std::move(caller)), QStringLiteral("access-third"));
        QCOMPARE(f.service.requests("/v1/auth/refresh").size(), 2);
        // The next caller after the shared refresh finished gets the fresh token without a request.
        QCOMPARE(testing::awaitTask(f.controller->validAccessToken()), QStringLiteral("access-third"));
        QCOMPARE(f.service.requests("/v1/auth/refresh").size(), 2);
    }

    // A token is replaced a little before it expires, so that it does not run out on the way to
    // the service. The rows place that margin somewhere between 20 and 40 seconds.
    void expiryMargin_data() {
        QTest::addColumn<int>("expiresIn");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("20 s left: refreshed") << 20 << 1;
        QTest::newRow("40 s left: used as it is") << 40 << 0;
    }
    void expiryMargin() {
        QFETCH(int, expiresIn);
        QFETCH(int, refreshes);
        Fixture f;
        // A full hour at first, so restore has no reason to refresh and the count below belongs to
        // validAccessToken alone.
        f.storeSession(3600);
        testing::awaitTask(f.controller->restore());
        f.service.on("/v1/auth/refresh", StubService::Reply::json(200, tokensAnswer(f.clock, "new")));
        // For the 20 second row this moves the clock by 3580 seconds, leaving 20 of the 3600.
        f.clock.advance((3600 - expiresIn) * 1000);

        const QString token = testing::awaitTask(f.controller->validAccessToken());
        QCOMPARE(f.service.requests("/v1/auth/refresh").size(), refreshes);
        QCOMPARE(token, refreshes ? QStringLiteral("access-new") : QStringLiteral("access-old"));
        if (refreshes) {
            const QJsonObject body = f.service.requests("/v1/auth/refresh").first().json();
            QCOMPARE(body.value("refreshToken").toString(), QStringLiteral("refresh-old"));
            // 36 characters is the length of a UUID written without braces.
            QCOMPARE(body.value("requestId").toString().size(), 36);
        }
    }

    void refreshRefusedEndsTheSessionAndClearsEverything() {
        Fixture f;
        f.storeSession(-10);
        // An entry that has nothing to do with the session. It has to disappear as well, so that
        // one account's data does not stay behind for the next.
        testing::awaitTask(f.memory().write("velmarisa.favourites.v1", "[\"t-1\"]"));
        f.service.on("/v1/auth/refresh", StubService::Reply::json(401, {{"code", "INVALID_SESSION"}}));

        testing::awaitTask(f.controller->restore());

        // An ended session is reported as expired, not as signed out, until showSignedOut is
        // called below.
        QCOMPARE(f.controller->status(), AuthStatus::expired);
        QCOMPARE(f.memory().entries(), (QMap<QString, QString>{}));
        QCOMPARE(f.controller->tokens(), std::nullopt);
        try {
            testing::awaitTask(f.controller->validAccessToken());
            QFAIL("no session is left");
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("SESSION_EXPIRED"));
        }
        f.controller->showSignedOut();
        QCOMPARE(f.controller->status(), AuthStatus::signedOut);
    }

    // A session ended on another device shows up as a refused token on some ordinary request; the controller
    // then asks the service once, and only a refused refresh ends the session here.
    void refusedTokenChecksTheSession_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<AuthStatus>("after");
        QTest::newRow("401, session ended") << 401 << true << 401 << 1 << AuthStatus::expired;
        QTest::newRow("401, session alive") << 401 << true << 200 << 1 << AuthStatus::signedIn;
        QTest::newRow("403 is no sign of it") << 403 << true << 401 << 0 << AuthStatus::signedIn;
        QTest::newRow("401 without a token") << 401 << false << 401 << 0 << AuthStatus::signedIn;
    }
    void refusedTokenChecksTheSession() {
        QFETCH(int, status);
        QFETCH(bool, withToken);
        QFETCH(int, refreshStatus);
        QFETCH(int, refreshes);
        QFETCH(AuthStatus, after);
        Fixture f;
        f.storeSession(3600);
        testing::awaitTask(f.controller->restore());
        QCOMPARE(f.controller->status(), AuthStatus::signedIn);
        f.service.on("/v1/auth/sessions", StubService::Reply::json(status, {{"code", "INVALID_SESSION"}}));
        f.service.on("/v1/auth/refresh", refreshStatus == 200
                                             ? StubService::Reply::json(200, tokensAnswer(f.clock, "new"))
                                             : StubService::Reply::json(401, {{"code", "INVALID_SESSION"}}));

        // This client is separate from the controller and shares only its HTTP object, which is
        // how the controller comes to see the refused token.
        ApiClient client(configFor(f.service.baseUrl()), f.controller->api().http());
        ApiRequest request;
        request.method = "GET";
        request.url = client.appendedUrl(QStringLiteral("/v1/auth/sessions"));
        if (withToken)
            request.accessToken = QStringLiteral("access-old");
        const HttpResponse response = testing::awaitTask(client.send(request));
        // The check happens on the side: the caller still receives the original answer.
        QCOMPARE(response.status(), status);

        QTRY_COMPARE(f.service.requests("/v1/auth/refresh").size(), refreshes);
        QTRY_COMPARE(f.controller->status(), after);
        // In the rows that expect no refresh, the comparison above passes at once. The pause gives
        // an unwanted or repeated refresh time to arrive before the count is taken again.
        QTest::qWait(50);
        QCOMPARE(f.service.requests("/v1/auth/refresh").size(), refreshes);
    }

    // Losing the connection proves nothing about the session, so both rows keep it in storage.
    // They differ in status: a controller that is already signed in stays so, while one still
    // restoring goes offline.
    void refreshWithoutConnection_data() {
        QTest::addColumn<bool>("signedInFirst");
        QTest::addColumn<AuthStatus>("status");
        QTest::newRow("signed in stays signed in") << true << AuthStatus::signedIn;
        QTest::newRow("restoring goes offline") << false << AuthStatus::offline;
    }
    void refreshWithoutConnection() {
        QFETCH(bool, signedInFirst);
        QFETCH(AuthStatus, status);
        Fixture f;
        // The first row needs a working restore and then an expired token, so it starts with an
        // hour and moves the clock. The second is expired from the start and meets the stopped
        // service during restore itself.
        f.storeSession(signedInFirst ? 3600 : -10);
        if (signedInFirst) {
            testing::awaitTask(f.controller->restore());
            f.clock.advance(3600 * 1000);
        }
        f.service.stop();

        // validAccessToken has a caller waiting for a token and passes the error on. restore
        // absorbs it and reports it through the status.
        if (signedInFirst)
            QVERIFY_THROWS_EXCEPTION(TransportError, testing::awaitTask(f.controller->validAccessToken()));
        else
            testing::awaitTask(f.controller->restore());
        QCOMPARE(f.controller->status(), status);
        QVERIFY(f.memory().entries().contains("a2_session_v2"));
        QVERIFY(m_lines.last().contains(R"("event":"auth.refresh_failure","errorType":"TransportError")"));
    }

    void restore_data() {
        QTest::addColumn<bool>("storageFails");
        QTest::addColumn<int>("storedExpiresIn"); // 0: nothing stored
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("lastEvent");
        QTest::newRow("storage unavailable") << true << 0 << AuthStatus::offline << "auth.restore_start";
        // The start event is also the last one here: when the storage cannot be read, no result
        // event follows.
        QTest::newRow("nothing stored") << false << 0 << AuthStatus::signedOut << "auth.restore_empty";
        QTest::newRow("valid token") << false << 3600 << AuthStatus::signedIn << "auth.restore_valid";
    }
    void restore() {
        QFETCH(bool, storageFails);
        QFETCH(int, storedExpiresIn);
        QFETCH(AuthStatus, status);
        QFETCH(QString, lastEvent);
        // The first branch is converted to the base pointer explicitly, because the two storage
        // types share no common pointer type for the conditional.
        Fixture f(storageFails ? std::shared_ptr<SecureStorage>(std::make_shared<FailingStorage>())
                               : std::make_shared<MemoryStorage>());
        if (storedExpiresIn)
            f.storeSession(storedExpiresIn);
        QSignalSpy changed(f.controller.get(), &AuthController::changed);

        testing::awaitTask(f.controller->restore());

        QCOMPARE(f.controller->status(), status);
        // One restore means one notification, so listeners do not see a passing state on the way
        // to the result.
        QCOMPARE(changed.size(), 1);
        QVERIFY(m_lines.last().contains(QStringLiteral("\"event\":\"%1\"").arg(lastEvent)));
        // None of these outcomes needs the service; a token that is still valid is accepted
        // without asking.
        QVERIFY(f.service.requests().isEmpty());
    }

    void login_data() {
        QTest::addColumn<int>("httpStatus"); // 0: no connection
        QTest::addColumn<QString>("code");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<bool>("failureEvent");
        QTest::newRow("accepted") << 200 << "" << AuthStatus::signedIn << false;
        QTest::newRow("invalid credentials") << 401 << "INVALID_CREDENTIALS" << AuthStatus::signedOut << true;
        QTest::newRow("suspended") << 403 << "ACCOUNT_SUSPENDED" << AuthStatus::suspended << true;
        QTest::newRow("no connection") << 0 << "" << AuthStatus::signedOut << false;
    }
    void login() {
        QFETCH(int, httpStatus);
        QFETCH(QString, code);
        QFETCH(AuthStatus, status);
        QFETCH(bool, failureEvent);
        Fixture f;
        // With status 0 this reply is never served, as the service is stopped right after.
        f.service.on("/v1/auth/login", httpStatus == 200
                                           ? StubService::Reply::json(200, tokensAnswer(f.clock, "1"))
                                           : StubService::Reply::json(httpStatus, {{"code", code}}));
        if (!httpStatus)
            f.service.stop();
        // Records the status at each notification, so the order is tested as well: loading first,
        // then the outcome, with nothing between or after.
        QList<AuthStatus> seen;
        connect(f.controller.get(), &AuthController::changed, this,
                [&] { seen.append(f.controller->status()); });

        try {
            testing::awaitTask(f.controller->login("player@example.ru", "secret-пароль"));
            // Reaching this line means login did not throw, which is right only for the accepted
            // row.
            QVERIFY(httpStatus == 200);
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), code);
        } catch (const TransportError&) {
            QCOMPARE(httpStatus, 0);
        }
        QCOMPARE(seen, (QList<AuthStatus>{AuthStatus::loading, status}));
        const bool wroteFailure = m_lines.filter("auth.login_failure").size() == 1;
        QCOMPARE(wroteFailure, failureEvent);
        // The code must be the last field of the event, so no further detail can follow it. A lost
        // connection writes no such event at all, because nothing was refused.
        if (failureEvent)
            QVERIFY(m_lines.filter("auth.login_failure")
                        .first()
                        .endsWith(QStringLiteral("\"code\":\"%1\"}").arg(code)));
        QCOMPARE(f.memory().entries().contains("a2_session_v2"), httpStatus == 200);
    }

    // The service answers 200 in all three rows, so the outcome lies in the body. A challenge id
    // leads on to verification. An accepted answer without one means that the address is already
    // registered, and the consent status is a failure of its own.
    void registrationAndVerification_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("failure"); // empty: accepted
        QTest::newRow("challenge") << QJsonObject{{"status", "accepted"}, {"challengeId", "ch-1"}} << "";
        QTest::newRow("already registered")
            << QJsonObject{{"status", "accepted"}} << "IDENTIFIER_ALREADY_REGISTERED";
        QTest::newRow("consent") << QJsonObject{{"status", "parental_consent_required"}}
                                 << "PARENTAL_CONSENT_REQUIRED";
    }
    void registrationAndVerification() {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, failure);
        Fixture f;
        // Restoring an empty storage settles the status at signed out, which is where a refused
        // registration must leave it.
        testing::awaitTask(f.controller->restore());
        f.service.on("/v1/auth/register", StubService::Reply::json(200, answer));
        f.service.on("/v1/auth/verify", StubService::Reply::json(200, tokensAnswer(f.clock, "v")));
        try {
            testing::awaitTask(f.controller->registerAccount("new@example.ru", "пароль-123"));
            QVERIFY(failure.isEmpty());
        } catch (const AuthFailure& refused) {
            QCOMPARE(refused.code(), failure);
            QCOMPARE(f.controller->status(), AuthStatus::signedOut);
            return;
        }
        QCOMPARE(f.controller->status(), AuthStatus::verification);
        // Only the code is passed in; the controller has kept ch-1 from the registration answer.
        testing::awaitTask(f.controller->verify("123456"));
        QCOMPARE(f.controller->status(), AuthStatus::signedIn);
        const QJsonObject verifyBody = f.service.requests("/v1/auth/verify").first().json();
        QCOMPARE(verifyBody.value("challengeId").toString(), QStringLiteral("ch-1"));
        // The storage began empty, so the controller created this id itself and must send the one
        // it saved.
        QCOMPARE(verifyBody.value("device").toObject().value("installId").toString(),
                 f.memory().entries().value("a2_install_id"));
    }

    void logoutWithoutConnectionSignsOutLocally() {
        Fixture f;
        f.storeSession(3600);
        testing::awaitTask(f.controller->restore());
        f.service.stop();
        // The caller learns that the service was not reached, but the local session is gone all
        // the same, so a user can sign out without a connection.
        QVERIFY_THROWS_EXCEPTION(TransportError, testing::awaitTask(f.controller->logout()));
        QCOMPARE(f.controller->status(), AuthStatus::signedOut);
        QVERIFY(f.memory().entries().isEmpty());
        QVERIFY(m_lines.last().contains("auth.logout_complete"));
    }

    void logoutSendsTheCurrentTokenUnrefreshed() {
        Fixture f;
        f.storeSession(10); // inside the margin, yet sent as it is
        testing::awaitTask(f.controller->restore());
        // If logout tried to refresh first, it would meet this failure. With 10 seconds left,
        // validAccessToken would have asked for a new token.
        f.service.on("/v1/auth/refresh", StubService::Reply::json(500, {}));
        f.service.on("/v1/auth/logout", StubService::Reply::json(200, {}));
        testing::awaitTask(f.controller->logout());
        QCOMPARE(f.service.requests("/v1/auth/logout").first().header("authorization"),
                 QByteArray("Bearer access-old"));
        QCOMPARE(f.controller->status(), AuthStatus::signedOut);
    }

    void providerLoginRefusesUnknownProvidersAndIgnoresASecondPress() {
        Fixture f;
        f.service.on("/v1/auth/provider/challenge",
                     StubService::Reply::json(200, {{"nonce", QString(40, 'n')}, {"challengeId", "ch"}}));
        QSignalSpy changed(f.controller.get(), &AuthController::changed);
        // The task runs up to its first wait as soon as it is created, so the busy flag can be
        // checked before the event loop turns.
        auto first = f.controller->providerLogin("apple");
        QVERIFY(f.controller->providerBusy());
        testing::awaitTask(f.controller->providerLogin("apple")); // dropped while the first runs
        try {
            testing::awaitTask(std::move(first));
            QFAIL("apple is not available here");
        } catch (const AuthFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("PROVIDER_UNAVAILABLE"));
        }
        // The flag must be released on the failing path too, or the controller would drop every
        // later attempt.
        QVERIFY(!f.controller->providerBusy());
        QCOMPARE(f.service.requests("/v1/auth/provider/challenge").size(), 1);
        QCOMPARE(f.controller->status(), AuthStatus::loading);
    }

    // Walks through login, refresh, logout and a refused login, so that the lines written on
    // success and on failure are both searched. The suffixes make the service's tokens easy to
    // find: access-SECRET matches those of the login and of the refresh.
    void diagnosticsNeverCarrySecrets() {
        Fixture f;
        f.service.on("/v1/auth/login", StubService::Reply::json(200, tokensAnswer(f.clock, "SECRET1")));
        f.service.on("/v1/auth/refresh", StubService::Reply::json(200, tokensAnswer(f.clock, "SECRET2")));
        f.service.on("/v1/auth/logout", StubService::Reply::json(200, {}));
        testing::awaitTask(f.controller->restore());
        testing::awaitTask(f.controller->login("player@example.ru", "PASSWORD-SECRET"));
        // Expires the login token, so the next call has to refresh and logs its result.
        f.clock.advance(3600 * 1000);
        testing::awaitTask(f.controller->validAccessToken());
        testing::awaitTask(f.controller->logout());
        f.service.on("/v1/auth/login", StubService::Reply::json(401, {{"code", "INVALID_CREDENTIALS"}}));
        QVERIFY_THROWS_EXCEPTION(
            AuthFailure, testing::awaitTask(f.controller->login("player@example.ru", "PASSWORD-SECRET")));

        // Shows that the refresh was really logged; without such lines the search below would pass
        // on empty output.
        QVERIFY(m_lines.filter("auth.refresh_success").size() == 1);
        QVERIFY(m_lines.filter("session-SECRET2").size() == 1); // session ids are meant to be logged
        for (const QString& line : std::as_const(m_lines)) {
            for (const char* secret :
                 {"access-SECRET", "refresh-SECRET", "PASSWORD-SECRET", "player@example.ru"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        }
    }
};

// The controller runs without widgets, so a core application is enough. It still supplies the
// event loop on which the stub service and the awaited tasks depend.
QTEST_GUILESS_MAIN(TestAuthController)
#include "test_auth_controller.moc"
