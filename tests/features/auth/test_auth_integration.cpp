// The accounts client against the local service over real HTTP: sign-in, the shared refresh, the end of a
// session, registration and recovery with mailed codes, the Google round trip through the stand-in page,
// and what the diagnostics log keeps of it all.
#include "await_task.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "diagnostics_capture.h"
#include "fake_clock.h"
#include "test_config.h"

#include "diagnostics/qa_diagnostics.h"
#include "features/auth/auth_controller.h"
#include "network/request_id.h"
#include "network/unexpected_errors.h"
#include "storage/memory_storage.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtTest>

#include <memory>
#include <optional>

using namespace velmarisa;
using testing::awaitTask;

namespace {

const QString demoEmail = QString::fromLatin1(devservice::demo::kPlayerEmail);
const QString demoPassword = QString::fromLatin1(devservice::demo::kPassword);
// This entry lies outside the session's own keys. Tests write it before a session ends, so an
// empty storage afterwards proves that everything was cleared and not just the tokens.
const QString favouritesKey = QStringLiteral("velmarisa.favorites.v1");

// How a task ended: nothing thrown, an AuthFailure with its code, or another error by type.
struct Ending {
    bool failed = false;
    QString code;      // the AuthFailure's code
    QString errorType; // "AuthFailure", "TransportError", ...
    // The HTTP status of the refusal. It stays empty for every ending other than an AuthFailure.
    std::optional<int> status;
};

// Runs the task to its end and turns whatever it throws into a value, so a test can compare the
// outcome with QCOMPARE. The task's own result is dropped. The std::exception handler must stay
// last, because placed earlier it would take any of the specific errors that derive from it.
template <typename T> Ending endingOf(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
        return {};
    } catch (const AuthFailure& failure) {
        // The values follow the order of Ending's members: failed, code, errorType, status.
        // Reordering the struct means changing these lines too.
        return {true, failure.code(), QStringLiteral("AuthFailure"), failure.statusCode()};
    } catch (const TransportError&) {
        return {true, {}, QStringLiteral("TransportError"), std::nullopt};
    } catch (const TimeoutError&) {
        return {true, {}, QStringLiteral("TimeoutError"), std::nullopt};
    } catch (const std::exception& error) {
        // Here errorType holds the message instead of a type name, so an unexpected error shows
        // its text in the failed comparison.
        return {true, {}, QString::fromUtf8(error.what()), std::nullopt};
    }
}

// What the test, playing the browser, saw of one visit to the stand-in Google page.
struct BrowserVisit {
    QUrl authorizationUrl;
    // Zero means that no answer has come yet. The same goes for callbackStatus, which stays 0 when
    // the page did not redirect.
    int authorizeStatus = 0;
    QUrl location;
    int callbackStatus = 0;
    QByteArray callbackBody;
    // Set at the end of either path, after the callback was answered or when there was no usable
    // redirect. A test waits on this before it reads the other fields.
    bool finished = false;
};

// The service on an ephemeral port and one controller over an in-memory storage, on a clock that starts at
// the real now and moves only when a test moves it. The Google launcher
// plays the browser: it loads the authorisation address without following the redirect and then makes the
// request to the loopback address the page sends it to.
class Fixture {
public:
    // Members are destroyed in reverse order: m_browser first, then the visits its handlers write
    // to, then the two clients, and only after them the storage, the clock and the service. Keep
    // the controller declared after the storage and the clock it is built on.
    devservice::DevService service;
    FakeClock clock{QDateTime::currentDateTimeUtc()};
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::unique_ptr<AuthController> controller;
    std::unique_ptr<AuthApi> api;
    QList<BrowserVisit> visits;

    Fixture() {
        // Port 0 asks for any free port, and a result of 0 means failure. This has to come before
        // the settings below, since baseUrl() and config() need the port. qFatal stops the run,
        // where a QVERIFY would only return from the constructor and let the test go on.
        if (service.listen(0) == 0)
            qFatal("the local service could not listen");
        GoogleDesktopSettings google;
        google.clientId = QString::fromLatin1(devservice::kGoogleClientId);
        google.authorizationEndpoint = QUrl(service.baseUrl() + QStringLiteral("/__dev/google/authorize"));
        google.launcher = [this](const QUrl& url) {
            // The visit is recorded before the timer is set, so size() - 1 below is its index. The
            // handlers keep the index and not a reference, because a later append may move the
            // list's elements.
            visits.append({url});
            // Later, as a browser would: the client is still setting up when it opens the address.
            QTimer::singleShot(0, &m_browser, [this, index = visits.size() - 1] { authorize(index); });
            return true;
        };
        controller = newController(AuthApi(config(), testHttp()), google);
        // A second client, separate from the one handed to the controller. Tests use it to ask or
        // change the service directly, without going through the controller.
        api = std::make_unique<AuthApi>(config(), testHttp());
    }

    // Another run of the client over the same storage.
    [[nodiscard]] std::unique_ptr<AuthController> newController(AuthApi withApi,
                                                                GoogleDesktopSettings google = {}) const {
        // The storage is passed as a shared pointer, so the new controller finds whatever an
        // earlier one saved. Without the google argument it gets default settings and no launcher
        // from this fixture.
        return std::make_unique<AuthController>(std::move(withApi), SecureSessionStore(storage), google,
                                                clock);
    }

    // Both sides' time moves on together.
    void advance(qint64 seconds) {
        // The client's clock counts in milliseconds and the service's in seconds, so advance(901)
        // moves the first by 901000 and the second by 901. A test that wants the two sides to
        // disagree moves service.clock() alone.
        clock.advance(seconds * 1000);
        service.clock().advance(seconds);
    }

    [[nodiscard]] AppConfig config() const { return localConfig(service.port()); }

    // Restores first, as a starting client does, and then signs in. A failure stops the run with
    // qFatal, because a QVERIFY here would return only to the calling test, which would carry on
    // without a session.
    void login(const QString& email = demoEmail, const QString& password = demoPassword) {
        awaitTask(controller->restore());
        awaitTask(controller->login(email, password));
        if (controller->status() != AuthStatus::signedIn)
            qFatal("the demo sign-in failed");
    }

    // The request bodies the service received on a path.
    [[nodiscard]] QList<QJsonObject> bodiesSentTo(const QString& path) const {
        // Gives one entry per request, in the order the service recorded them, so the size doubles
        // as a request count. The path must match exactly and the method is not looked at. A body
        // that is not a JSON object still counts, as an empty object. Requests from every client
        // of the service are included.
        QList<QJsonObject> bodies;
        for (const devservice::RecordedRequest& request : service.requests()) {
            if (request.path == path)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        }
        return bodies;
    }

private:
    // Besides sending the requests, it is the context object of the timer and of both reply
    // handlers. Once it is destroyed none of them can run, which matters because they capture the
    // fixture.
    QNetworkAccessManager m_browser;

    void authorize(qsizetype index) {
        QNetworkRequest request(visits[index].authorizationUrl);
        // With redirects followed, the reply would show the final page only. Stopping at the first
        // answer lets the test see the 302 and the address in its Location header.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = m_browser.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &m_browser, [this, reply, index] {
            // The reply is still emitting its signal here, so it may not be deleted directly.
            reply->deleteLater();
            BrowserVisit& visit = visits[index];
            visit.authorizeStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A missing or malformed Location header gives an invalid URL, which the next
            // condition treats as the end of the visit.
            visit.location = QUrl::fromEncoded(reply->rawHeader("location"), QUrl::StrictMode);
            if (visit.authorizeStatus != 302 || !visit.location.isValid()) {
                // Without this a test waiting for the visit would run into its timeout. Now it
                // goes on at once and the status comparison shows what the page answered.
                visit.finished = true;
                return;
            }
            callback(index);
        });
    }

    // The second half of the visit: it requests the redirect address, where the client waits for
    // Google's answer. Status and body are kept because the body is the page a player would see in
    // the browser.
    void callback(qsizetype index) {
        QNetworkReply* reply = m_browser.get(QNetworkRequest(visits[index].location));
        QObject::connect(reply, &QNetworkReply::finished, &m_browser, [this, reply, index] {
            reply->deleteLater();
            BrowserVisit& visit = visits[index];
            visit.callbackStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            visit.callbackBody = reply->readAll();
            visit.finished = true;
        });
    }
};

QString parameter(const QUrl& url, const char* name) {
    // Values are fully percent-decoded, so the same value compares equal even if two addresses
    // encode it differently. A parameter that is absent gives an empty string.
    return QUrlQuery(url).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

} // namespace

// Qt Test calls init and cleanup around every data row, so each row gets its own service, storage
// and controller and the order of the tests does not matter.
class TestAuthIntegration : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        // Repeated for each fixture, because the service's port, and with it the configuration,
        // differs from one to the next.
        QaDiagnostics::configure(f->config());
    }
    // Resetting here takes the old service down before the next init builds another. The
    // assignment in init alone would construct the new fixture while the old one still existed.
    void cleanup() { f.reset(); }

    // The client refreshes a token a little before it runs out. A token with 20 seconds left is
    // refreshed and one with 40 seconds left is not, so the margin lies between the two. The first
    // row goes past the lifetime itself: 901 seconds on a token that lives 900.
    void callersShareOneRefresh_data() {
        QTest::addColumn<qint64>("lifetime");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("expired") << qint64(900) << qint64(901) << 1;
        QTest::newRow("expires within the margin") << qint64(20) << qint64(0) << 1;
        QTest::newRow("outlives the margin") << qint64(40) << qint64(0) << 0;
    }
    void callersShareOneRefresh() {
        QFETCH(qint64, lifetime);
        QFETCH(qint64, elapsed);
        QFETCH(int, refreshes);
        f->service.setAccessTokenLifetime(lifetime);
        f->login();
        // A copy, because a refresh replaces the controller's tokens and the old access token is
        // needed for comparison below.
        const AuthTokens signedIn = *f->controller->tokens();
        f->advance(elapsed);

        // All ten calls are started before the first is awaited. A QCoro task runs as soon as it
        // is called, up to its first suspension, so the calls overlap. Awaiting each one inside
        // the first loop would let a refresh finish before the next caller began, and nothing
        // would be shared.
        std::vector<QCoro::Task<QString>> callers;
        for (int i = 0; i < 10; ++i)
            callers.push_back(f->controller->validAccessToken());
        QStringList tokens;
        for (auto& caller : callers)
            tokens.append(awaitTask(std::move(caller)));

        QCOMPARE(f->service.refreshRequestCount(), refreshes);
        QCOMPARE(tokens.size(), 10);
        // The first token occurring ten times means that every caller got the same one.
        QCOMPARE(tokens.count(tokens.first()), 10);
        // The token must differ from the sign-in's exactly when a refresh was expected, so the
        // 40-second row also proves that a token with enough time left is handed out unchanged.
        QCOMPARE(tokens.first() != signedIn.accessToken, refreshes == 1);
        QCOMPARE(tokens.first(), f->controller->tokens()->accessToken);
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        // The service takes the token, and the stored session is the one in memory.
        const QJsonObject sessions = awaitTask(f->api->sessions(tokens.first()));
        QCOMPARE(sessions.value("sessions").toArray().first().toObject().value("current").toBool(), true);
        // Compares the whole token set, so a refresh that updated the memory but not the storage
        // would fail here. The next run of the client would otherwise start from a refresh token
        // that was already exchanged.
        QCOMPARE(awaitTask(SecureSessionStore(f->storage).read()), f->controller->tokens());
    }

    // Every way the service ends a session: the refresh is refused, the whole storage goes and the
    // controller publishes the end; only a sign-in refusal leads to the suspended page.
    void sessionEndedByTheService_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("session ended") << "end"
                                       << "INVALID_SESSION" << 401;
        QTest::newRow("session lifetime over") << "clock"
                                               << "SESSION_EXPIRED" << 401;
        QTest::newRow("account suspended") << "suspend"
                                           << "ACCOUNT_SUSPENDED" << 403;
    }
    void sessionEndedByTheService() {
        QFETCH(QString, how);
        QFETCH(QString, code);
        QFETCH(int, status);
        // Ten seconds is inside the refresh margin, so the next validAccessToken() goes to the
        // service without any move of the client's clock. With a longer lifetime the client would
        // hand out its token and never learn that the session is over.
        f->service.setAccessTokenLifetime(10);
        f->login();
        awaitTask(f->storage->write(favouritesKey, QStringLiteral("[\"t-101\"]")));
        // The three ways act on the service alone and the client is not told. The clock case moves
        // only the service's clock by 31 days, so the client still believes its session is
        // current.
        if (how == QLatin1String("end"))
            f->service.sessions().end(*f->controller->tokens()->sessionId);
        else if (how == QLatin1String("clock"))
            f->service.clock().advance(31LL * 24 * 3600);
        else
            QVERIFY(f->service.setAccountStatus(demoEmail, devservice::AccountStatus::suspended));
        // Created after the sign-in, so that only changes published by the end of the session are
        // counted.
        QSignalSpy changes(f->controller.get(), &AuthController::changed);

        const Ending ending = endingOf(f->controller->validAccessToken());

        QCOMPARE(ending.code, code);
        QCOMPARE(ending.status, std::optional<int>(status));
        QCOMPARE(f->service.refreshRequestCount(), 1);
        // A refused refresh leads to expired in all three rows, the suspended account included.
        // Compare the login test, where the same ACCOUNT_SUSPENDED code leads to the suspended
        // status.
        QCOMPARE(f->controller->status(), AuthStatus::expired);
        QVERIFY(!f->controller->tokens());
        QVERIFY(changes.size() >= 1);
        QVERIFY2(f->storage->entries().isEmpty(), qPrintable(f->storage->entries().keys().join(", ")));
        // Nothing left to refresh with: the next caller is told at once, without a request.
        QCOMPARE(endingOf(f->controller->validAccessToken()).code, QStringLiteral("SESSION_EXPIRED"));
        // The count is still 1, so the second call was answered from the controller's own state.
        QCOMPARE(f->service.refreshRequestCount(), 1);
    }

    void refreshWithoutConnection_data() {
        QTest::addColumn<bool>("signedInFirst");
        QTest::addColumn<AuthStatus>("status");
        QTest::newRow("signed in") << true << AuthStatus::signedIn;
        QTest::newRow("restoring") << false << AuthStatus::offline;
    }
    // Losing the connection is not a refusal: the session must survive it, whether it happens
    // during use or at start-up. The test closes the service, lets a refresh fail in one of these
    // two ways, and then opens the service again on the same port.
    void refreshWithoutConnection() {
        QFETCH(bool, signedInFirst);
        QFETCH(AuthStatus, status);
        f->service.setAccessTokenLifetime(10);
        f->login();
        const AuthTokens before = *f->controller->tokens();
        // Read while the service is still listening. It has to come back on this very port,
        // because the client's configuration points there.
        const quint16 port = f->service.port();
        f->service.close();
        // Reads the storage afresh on each call. If there is no record the result is an empty
        // object, and the refreshToken comparison below fails.
        const auto retryRecord = [&] {
            const QString record =
                f->storage->entries().value(QString::fromLatin1(SecureSessionStore::refreshRetryKey));
            return QJsonDocument::fromJson(record.toUtf8()).object();
        };

        if (signedInFirst) {
            QCOMPARE(endingOf(f->controller->validAccessToken()).errorType, QStringLiteral("TransportError"));
        } else {
            // A new run of the client finds the stored session and cannot reach the service.
            f->controller = f->newController(AuthApi(f->config(), testHttp()));
            // restore() takes the lost connection in its stride and reports it as the offline
            // status, while validAccessToken() in the other branch throws to its caller.
            awaitTask(f->controller->restore());
        }
        QCOMPARE(f->controller->status(), status);
        QCOMPARE(awaitTask(SecureSessionStore(f->storage).read()), std::optional<AuthTokens>(before));
        // Noted before the retry, to be compared with the request that finally reaches the
        // service.
        const QString requestId = retryRecord().value("requestId").toString();
        QCOMPARE(retryRecord().value("refreshToken").toString(), before.refreshToken);

        // Back online: the retry carries the same request id and the session goes on.
        QCOMPARE(f->service.listen(port), port);
        // In the restoring row this call also brings the controller from offline back to signedIn,
        // without another restore().
        const QString token = awaitTask(f->controller->validAccessToken());
        QVERIFY(token != before.accessToken);
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        const QList<QJsonObject> refreshes = f->bodiesSentTo(QStringLiteral("/v1/auth/refresh"));
        QCOMPARE(refreshes.size(), 1); // the attempt without connection never reached the service
        QCOMPARE(refreshes.first().value("refreshToken").toString(), before.refreshToken);
        QCOMPARE(refreshes.first().value("requestId").toString(), requestId);
    }

    // The service exchanged the token but its answer never arrived: the retry must get that exchange's
    // pair again, not be taken for a stolen token reused.
    void lostRefreshAnswerIsRepeatedNotReused() {
        // Twenty seconds is within the refresh margin, so both validAccessToken() calls below send
        // a refresh.
        f->service.setAccessTokenLifetime(20);
        // This client gives up after 300 ms while the answer is held back for 2000 ms, so the
        // first refresh always times out. It replaces the fixture's controller before the sign-in,
        // and f->api keeps its usual timeout.
        f->controller = f->newController(AuthApi(f->config(), testHttp(), std::chrono::milliseconds(300)));
        f->login();
        // Set after the sign-in and for one request only, so the retry is answered without the
        // delay.
        f->service.delayNext("POST", QStringLiteral("/v1/auth/refresh"), 2000);

        QCOMPARE(endingOf(f->controller->validAccessToken()).errorType, QStringLiteral("TimeoutError"));
        // A timeout leaves open whether the service made the exchange, so the controller must keep
        // the session and not treat this as its end.
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);

        const QString token = awaitTask(f->controller->validAccessToken());
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        const QList<QJsonObject> refreshes = f->bodiesSentTo(QStringLiteral("/v1/auth/refresh"));
        QCOMPARE(refreshes.size(), 2);
        // The same request id together with the same refresh token is how the service can tell a
        // repeated request from a second use of the token. A new id on the retry would break that.
        QCOMPARE(refreshes.at(1).value("requestId"), refreshes.at(0).value("requestId"));
        QCOMPARE(refreshes.at(1).value("refreshToken"), refreshes.at(0).value("refreshToken"));
        // Three sessions are this sign-in plus the demo player's phone and tablet. The retry
        // neither ended a session nor added one, and the new token is accepted.
        QCOMPARE(awaitTask(f->api->sessions(token)).value("sessions").toArray().size(), 3);
    }

    // The errorType and code columns also tell the test which diagnostics to expect: a code means
    // that the service refused, and an errorType without a code means that no answer came. A wrong
    // password and an unknown address get the same code, so the answer does not show which
    // addresses have accounts.
    void login_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("errorType");
        QTest::addColumn<QString>("code");
        QTest::newRow("signed in") << demoEmail << demoPassword << true << AuthStatus::signedIn << ""
                                   << "";
        QTest::newRow("wrong password")
            << demoEmail << "Velmarisa-2025!" << true << AuthStatus::signedOut << "AuthFailure"
            << "INVALID_CREDENTIALS";
        QTest::newRow("unknown address")
            << "nobody@velmarisa.example" << demoPassword << true << AuthStatus::signedOut << "AuthFailure"
            << "INVALID_CREDENTIALS";
        QTest::newRow("suspended account") << QString::fromLatin1(devservice::demo::kSuspendedEmail)
                                           << demoPassword << true << AuthStatus::suspended << "AuthFailure"
                                           << "ACCOUNT_SUSPENDED";
        QTest::newRow("disabled account") << QString::fromLatin1(devservice::demo::kDisabledEmail)
                                          << demoPassword << true << AuthStatus::signedOut << "AuthFailure"
                                          << "ACCOUNT_DISABLED";
        QTest::newRow("no connection")
            << demoEmail << demoPassword << false << AuthStatus::signedOut << "TransportError"
            << "";
    }
    void login() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, connected);
        QFETCH(AuthStatus, status);
        QFETCH(QString, errorType);
        QFETCH(QString, code);
        // With an empty storage this ends in signedOut. The service is closed only afterwards, so
        // that the row without connection tests the login and not the restore.
        awaitTask(f->controller->restore());
        QCOMPARE(f->controller->status(), AuthStatus::signedOut);
        if (!connected)
            f->service.close();
        DiagnosticsCapture capture;

        const Ending ending = endingOf(f->controller->login(email, password));

        QCOMPARE(ending.errorType, errorType);
        QCOMPARE(ending.code, code);
        QCOMPARE(f->controller->status(), status);
        const QList<QJsonObject> failures = capture.events(QStringLiteral("auth.login_failure"));
        // Only a refusal by the service is logged as a login failure. For a lost connection the
        // code is empty and no such event may appear.
        QCOMPARE(failures.size(), code.isEmpty() ? 0 : 1);
        if (!code.isEmpty())
            QCOMPARE(failures.first().value("code").toString(), code);
        const QList<QJsonObject> successes = capture.events(QStringLiteral("auth.login_success"));
        QCOMPARE(successes.size(), ending.failed ? 0 : 1);
        if (!ending.failed) {
            QCOMPARE(successes.first().value("sessionId").toString(), *f->controller->tokens()->sessionId);
            QCOMPARE(awaitTask(SecureSessionStore(f->storage).read()), f->controller->tokens());
        } else {
            QVERIFY(!f->controller->tokens());
            // A failed sign-in must leave nothing behind that the next run would restore as a
            // session.
            QCOMPARE(awaitTask(SecureSessionStore(f->storage).read()), std::nullopt);
        }
    }

    void registration_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        QTest::newRow("new address") << "new.player@velmarisa.example"
                                     << "Novyi-Igrok-2026"
                                     << "";
        QTest::newRow("address taken") << demoEmail << "Novyi-Igrok-2026"
                                       << "IDENTIFIER_ALREADY_REGISTERED";
        QTest::newRow("child") << QString::fromLatin1(devservice::demo::kChildEmail) << "Novyi-Igrok-2026"
                               << "PARENTAL_CONSENT_REQUIRED";
        QTest::newRow("weak password") << "new.player@velmarisa.example"
                                       << "short"
                                       << "PASSWORD_POLICY";
    }
    void registration() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, code);
        awaitTask(f->controller->restore());

        const Ending registered = endingOf(f->controller->registerAccount(email, password));

        QCOMPARE(registered.code, code);
        // The refused rows end here. No code may have been mailed, not even to the address that
        // already has an account.
        if (!code.isEmpty()) {
            QCOMPARE(f->controller->status(), AuthStatus::signedOut);
            QCOMPARE(f->service.lastMailedCode(email), std::nullopt);
            return;
        }
        QCOMPARE(f->controller->status(), AuthStatus::verification);
        const std::optional<QString> mailed = f->service.lastMailedCode(email);
        QVERIFY(mailed);
        QString wrong = *mailed;
        // Changes the first digit only: a code 312345 becomes 412345 and 912345 becomes 012345.
        // The result still has the right length and only digits, so it is refused for its value
        // and not for its form.
        wrong[0] = wrong[0] == QLatin1Char('9') ? QLatin1Char('0') : QChar(wrong[0].unicode() + 1);
        QCOMPARE(endingOf(f->controller->verify(wrong)).code, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
        // A wrong code does not use up the registration. The controller stays on the verification
        // step and the mailed code still works below.
        QCOMPARE(f->controller->status(), AuthStatus::verification);

        awaitTask(f->controller->verify(*mailed));

        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        QCOMPARE(awaitTask(SecureSessionStore(f->storage).read()), f->controller->tokens());
        // Asks the service itself which address the new account has, instead of relying on the
        // controller's state.
        const QJsonObject settings = awaitTask(f->api->accessSettings(f->controller->tokens()->accessToken));
        QCOMPARE(settings.value("emails").toArray().first().toObject().value("address").toString(), email);
        // The chosen password works from now on.
        awaitTask(f->controller->logout());
        awaitTask(f->controller->login(email, password));
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
    }

    void recoveryResetsThePasswordAndEndsSessions() {
        // A short lifetime makes the next validAccessToken() refresh, and that is how the
        // controller finds out that its session ended with the reset.
        f->service.setAccessTokenLifetime(10);
        f->login();
        const QString newPassword = QStringLiteral("Novyi-Parol-2026");

        // The recovery goes through the separate client, so the controller still holds its tokens
        // and takes itself for signed in until it next asks the service.
        const QJsonObject recovery = awaitTask(f->api->recovery(demoEmail));
        const QString challengeId = recovery.value("challengeId").toString();
        QVERIFY(!challengeId.isEmpty());
        const std::optional<QString> mailed = f->service.lastMailedCode(demoEmail);
        QVERIFY(mailed);
        // Five digits can never equal a mailed code of six. The attempt must not spend the
        // challenge either, since the right code is used with it next.
        QCOMPARE(endingOf(f->api->resetPassword(challengeId, QStringLiteral("12345"), newPassword)).code,
                 QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));

        awaitTask(f->api->resetPassword(challengeId, *mailed, newPassword));

        // The session signed in with the old password is over; so is the old password.
        QCOMPARE(endingOf(f->controller->validAccessToken()).code, QStringLiteral("INVALID_SESSION"));
        QCOMPARE(f->controller->status(), AuthStatus::expired);
        // Takes the controller from the expired notice back to the sign-in state before the next
        // attempts.
        f->controller->showSignedOut();
        QCOMPARE(endingOf(f->controller->login(demoEmail, demoPassword)).code,
                 QStringLiteral("INVALID_CREDENTIALS"));
        awaitTask(f->controller->login(demoEmail, newPassword));
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        // The code was used up with the reset.
        QCOMPARE(
            endingOf(f->api->resetPassword(challengeId, *mailed, QStringLiteral("Tretii-Parol-2026"))).code,
            QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
    }

    // The page column is the text served at the loopback address. Both outcomes answer with status
    // 200 and a page, so only the text tells the player whether the sign-in goes on.
    void google_data() {
        QTest::addColumn<bool>("deny");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("page");
        QTest::newRow("granted") << false << ""
                                 << "Ответ Google получен. Вернитесь в Велмарису для завершения входа.";
        QTest::newRow("denied") << true << "PROVIDER_CANCELLED"
                                << "Вход не завершён. Вернитесь в Велмарису.";
    }
    void google() {
        QFETCH(bool, deny);
        QFETCH(QString, code);
        QFETCH(QString, page);
        awaitTask(f->controller->restore());
        if (deny)
            f->service.denyNextAuthorization();

        // While this task is awaited, the event loop also runs the launcher's timer and the
        // browser's requests. The whole round trip therefore happens inside this call.
        const Ending ending = endingOf(f->controller->providerLogin(QStringLiteral("google")));

        QCOMPARE(ending.code, code);
        QVERIFY(!f->controller->providerBusy());
        // Checked before first(), which must not be called on an empty list.
        QCOMPARE(f->visits.size(), 1);
        const BrowserVisit& visit = f->visits.first();
        // The controller can finish as soon as the callback request reaches it, before the
        // browser's handler has read the reply, so the visit may need a little longer.
        QTRY_VERIFY(visit.finished);
        QCOMPARE(visit.authorizeStatus, 302);
        // The state must come back unchanged, as it ties the callback to the attempt that opened
        // the page. A denial is delivered through the same redirect, so this holds for both rows.
        QCOMPARE(parameter(visit.location, "state"), parameter(visit.authorizationUrl, "state"));
        QCOMPARE(visit.callbackStatus, 200);
        QCOMPARE(QString::fromUtf8(visit.callbackBody), page);

        const QList<QJsonObject> challenges = f->bodiesSentTo(QStringLiteral("/v1/auth/provider/challenge"));
        const QList<QJsonObject> exchanges =
            f->bodiesSentTo(QStringLiteral("/v1/auth/provider/google-desktop/exchange"));
        const QList<QJsonObject> logins = f->bodiesSentTo(QStringLiteral("/v1/auth/provider/login"));
        QCOMPARE(challenges.size(), 1);
        // A denial stops after the challenge, which was requested before the page opened. Nothing
        // is exchanged and no login is sent.
        if (deny) {
            QCOMPARE(f->controller->status(), AuthStatus::signedOut);
            QCOMPARE(exchanges.size(), 0);
            QCOMPARE(logins.size(), 0);
            QVERIFY(!f->controller->tokens());
            return;
        }
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        QCOMPARE(exchanges.size(), 1);
        QCOMPARE(logins.size(), 1);
        // One request id ties the three calls together; the code is the one the page handed out.
        const QString requestId = challenges.first().value("requestId").toString();
        QCOMPARE(exchanges.first().value("requestId").toString(), requestId);
        QCOMPARE(logins.first().value("requestId").toString(), requestId);
        QCOMPARE(exchanges.first().value("code").toString(), parameter(visit.location, "code"));
        // OAuth requires the exchange to name the same redirect address as the authorisation
        // request. The port of that address is part of the comparison.
        QCOMPARE(exchanges.first().value("redirectUri").toString(),
                 parameter(visit.authorizationUrl, "redirect_uri"));
        // The Google code was already spent in the exchange, so the login must not carry it again.
        QVERIFY(!logins.first().contains("authorizationCode"));
        QCOMPARE(awaitTask(SecureSessionStore(f->storage).read()), f->controller->tokens());
        const QJsonObject settings = awaitTask(f->api->accessSettings(f->controller->tokens()->accessToken));
        QCOMPARE(settings.value("providers").toArray(), QJsonArray{QStringLiteral("google")});
        QCOMPARE(settings.value("emails").toArray().first().toObject().value("address").toString(),
                 QString::fromLatin1(devservice::demo::kGoogleEmail));
    }

    void logoutEndsTheSessionOnTheService() {
        f->login();
        // A copy taken before logout clears the controller's tokens. Both are tried on the service
        // below.
        const AuthTokens before = *f->controller->tokens();
        awaitTask(f->storage->write(favouritesKey, QStringLiteral("[\"t-101\"]")));

        awaitTask(f->controller->logout());

        QCOMPARE(f->controller->status(), AuthStatus::signedOut);
        QVERIFY(!f->controller->tokens());
        QVERIFY(f->storage->entries().isEmpty());
        // Sent with a new request id, so the service cannot take it for a repeat of an earlier
        // refresh and must judge the token itself.
        const Ending refresh = endingOf(f->api->refresh(before.refreshToken, newRequestId()));
        QCOMPARE(refresh.status, std::optional<int>(401));
        QVERIFY(refresh.code == QLatin1String("INVALID_SESSION"));
        // The access token had not run out, so this refusal comes from the ended session. The same
        // ended session is reported as SESSION_EXPIRED here and as INVALID_SESSION on a refresh.
        QCOMPARE(endingOf(f->api->sessions(before.accessToken)).code, QStringLiteral("SESSION_EXPIRED"));
    }

    // Two clients of one player, each with its own storage: the first ends the second's session, and the
    // second is signed out at its next request although its access token has not run out.
    void aSessionEndedElsewhereSignsThatClientOut() {
        f->login();
        auto otherStorage = std::make_shared<MemoryStorage>();
        // Shares the service and the clock with the fixture but not the storage, so emptying one
        // client's storage cannot hide a mistake in the other's.
        AuthController other(AuthApi(f->config(), testHttp()), SecureSessionStore(otherStorage), {},
                             f->clock);
        awaitTask(other.restore());
        awaitTask(other.login(demoEmail, demoPassword));
        QCOMPARE(other.status(), AuthStatus::signedIn);
        const QString otherSession = *other.tokens()->sessionId;

        awaitTask(f->api->revokeSession(f->controller->tokens()->accessToken, otherSession));
        // The call goes through the other controller's own client. Using f->api here would get the
        // same refusal, but that controller would not be the one making the request.
        QCOMPARE(endingOf(other.api().sessions(other.tokens()->accessToken)).code,
                 QStringLiteral("SESSION_EXPIRED"));

        // The controller may react only after the failed call has returned, so the status is
        // polled instead of compared once.
        QTRY_COMPARE(other.status(), AuthStatus::expired);
        QVERIFY(otherStorage->entries().isEmpty());
        QCOMPARE(f->controller->status(), AuthStatus::signedIn);
        QVERIFY(!awaitTask(f->api->sessions(f->controller->tokens()->accessToken)).isEmpty());
    }

    // The security screen's calls: the device list, ending one device, ending all others, a new password.
    void accountSecurity() {
        f->login();
        const QString token = f->controller->tokens()->accessToken;
        // Asks the service on each call, so every use below shows the list as it stands after the
        // step before it.
        const auto devices = [&] {
            QStringList ids;
            for (const QJsonValue& session : awaitTask(f->api->sessions(token)).value("sessions").toArray())
                ids << session.toObject().value("sessionId").toString();
            return ids;
        };
        const QStringList all = devices();
        QCOMPARE(all.size(), 3); // this one first, then the demo player's phone and tablet
        QCOMPARE(all.first(), *f->controller->tokens()->sessionId);

        awaitTask(f->api->revokeSession(token, all.at(1)));
        QCOMPARE(devices(), (QStringList{all.at(0), all.at(2)}));
        // Ending a device that is already gone is refused with an error and does not pass
        // silently.
        QCOMPARE(endingOf(f->api->revokeSession(token, all.at(1))).code,
                 QStringLiteral("SESSION_REVOKE_FAILED"));

        const QJsonObject ended = awaitTask(f->api->logoutAll(token));
        // Of the three sessions one was revoked above and the caller's own is spared, which leaves
        // one to end.
        QCOMPARE(ended.value("endedSessions").toInt(), 1);
        QCOMPARE(devices(), QStringList{all.first()});

        const Ending wrong = endingOf(f->api->changePassword(token, QStringLiteral("Velmarisa-2025!"),
                                                             QStringLiteral("Novyi-Parol-2026")));
        QCOMPARE(wrong.code, QStringLiteral("INVALID_CREDENTIALS"));
        // The status is 403 and not 401: the current password was wrong, but the session is still
        // good, and the same token is used for the calls that follow.
        QCOMPARE(wrong.status, std::optional<int>(403));
        awaitTask(f->api->changePassword(token, demoPassword, QStringLiteral("Novyi-Parol-2026")));
        QCOMPARE(awaitTask(f->api->accessSettings(token)).value("hasPassword").toBool(), true);
        QCOMPARE(devices(), QStringList{all.first()}); // the session that changed it stays
    }

    // The whole journey with diagnostics on: no line may carry a password, token, code, verifier or
    // address that went over the wire.
    void diagnosticsCarryNoSecrets() {
        // Starts before the first action, so that the lines of every step are checked at the end.
        DiagnosticsCapture capture;
        QStringList secrets{demoPassword, demoEmail, QStringLiteral("Velmarisa-2025!")};
        // Called after each step that may bring a new pair, because the controller holds only the
        // latest tokens and the earlier ones would be lost to the check.
        const auto keep = [&](const std::optional<AuthTokens>& tokens) {
            if (tokens)
                secrets << tokens->accessToken << tokens->refreshToken;
        };

        // Makes validAccessToken() below refresh at once. That adds a second token pair and
        // produces the auth.refresh_success event the test asks for later.
        f->service.setAccessTokenLifetime(10);
        awaitTask(f->controller->restore());
        QVERIFY(endingOf(f->controller->login(demoEmail, QStringLiteral("Velmarisa-2025!"))).failed);
        awaitTask(f->controller->login(demoEmail, demoPassword));
        keep(f->controller->tokens());
        awaitTask(f->controller->validAccessToken());
        keep(f->controller->tokens());
        awaitTask(f->controller->logout());

        const QString newcomer = QStringLiteral("newcomer@velmarisa.example");
        const QString newcomerPassword = QStringLiteral("Novichok-Parol-2026");
        secrets << newcomer << newcomerPassword;
        awaitTask(f->controller->registerAccount(newcomer, newcomerPassword));
        // value() throws if no code was mailed, so the test fails here and does not go on without
        // that secret.
        secrets << f->service.lastMailedCode(newcomer).value();
        awaitTask(f->controller->verify(f->service.lastMailedCode(newcomer).value()));
        keep(f->controller->tokens());
        awaitTask(f->controller->logout());

        awaitTask(f->controller->providerLogin(QStringLiteral("google")));
        keep(f->controller->tokens());
        QCOMPARE(f->visits.size(), 1);
        const BrowserVisit& visit = f->visits.first();
        // The location is already filled in here without waiting for the visit to finish, because
        // the callback that completes the sign-in is requested only after it is stored.
        secrets << parameter(visit.authorizationUrl, "state") << parameter(visit.authorizationUrl, "nonce")
                << parameter(visit.authorizationUrl, "code_challenge") << parameter(visit.location, "code");
        awaitTask(f->controller->logout());

        // Whatever else went over the wire: bodies' secret fields and bearer tokens.
        for (const devservice::RecordedRequest& request : f->service.requests()) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            for (const char* key : {"password", "newPassword", "refreshToken", "code", "codeVerifier",
                                    "identityToken", "identifier"}) {
                if (body.value(QLatin1String(key)).isString())
                    secrets << body.value(QLatin1String(key)).toString();
            }
            // Skips the seven characters of "Bearer " so that the bare token is searched for.
            if (const auto bearer = request.header("authorization"))
                secrets << QString::fromLatin1(bearer->mid(7));
        }
        secrets.removeDuplicates();
        // A parameter that was absent would have added an empty string, which occurs in every line
        // and would fail the search. With it gone, the two contains() checks below also fail if
        // the exchange was never recorded.
        secrets.removeAll(QString());
        // Each kind was seen, so the check below cannot pass for want of material.
        const QJsonObject exchange =
            f->bodiesSentTo(QStringLiteral("/v1/auth/provider/google-desktop/exchange")).value(0);
        QVERIFY(secrets.contains(exchange.value("codeVerifier").toString()));
        QVERIFY(secrets.contains(exchange.value("code").toString()));
        // The steps above already give 18 values when all are present and distinct: 3 at the
        // start, 4 token pairs, 3 for the newcomer and 4 from the Google visit.
        QVERIFY(secrets.size() >= 16);
        QVERIFY(!capture.events(QStringLiteral("auth.refresh_success")).isEmpty());
        QVERIFY(!capture.events(QStringLiteral("auth.login_failure")).isEmpty());
        // The events checked here show that the capture was really recording. An empty log would
        // pass the search below without proving anything.
        QVERIFY(capture.events(QStringLiteral("rest.request")).size() >= 10);
        QVERIFY(
            !capture.lines().filter(QStringLiteral("/v1/auth/provider/google-desktop/exchange")).isEmpty());
        QVERIFY(!capture.events(QStringLiteral("auth.logout_complete")).isEmpty());

        for (const QString& secret : std::as_const(secrets)) {
            // Short values (the six-digit codes) are matched as whole words, not inside other values.
            const QRegularExpression word(QStringLiteral("(?<![A-Za-z0-9_-])") +
                                          QRegularExpression::escape(secret) +
                                          QStringLiteral("(?![A-Za-z0-9_-])"));
            for (const QString& line : capture.lines()) {
                // From 12 characters on, any occurrence counts. A shorter value must stand alone:
                // 123456 is found in "code=123456" but not in "a1234567", where it is a chance
                // part of a longer value.
                const bool found = secret.size() >= 12 ? line.contains(secret) : line.contains(word);
                QVERIFY2(!found, qPrintable(secret + QStringLiteral(" in ") + line));
            }
        }
    }
};

// Runs the tests under a QCoreApplication, which gives the event loop that the network and the
// timers need without a display. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAuthIntegration)
#include "test_auth_integration.moc"
