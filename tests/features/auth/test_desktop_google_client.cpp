/*
 * Runs the desktop Google sign-in client through whole attempts on one thread, with the test in
 * the place of both browser and token exchange. An Attempt gives the client a launcher that
 * records the authorization address and an exchange callback that records its arguments. Tests
 * read the port and state back out of that address and send raw HTTP to the loopback listener. The
 * order is start(), then send(), then awaiting the task, because the address stays empty until the
 * launcher has run. Results are checked at both ends: the HTTP answer the browser sees, and the
 * token or failure code of the task.
 */
#include "await_task.h"

#include "features/auth/desktop_google_client.h"
#include "network/api_failures.h"

#include <QTcpSocket>
#include <QTimer>

#include <QCoro/QCoroTimer>
#include <QUrlQuery>
#include <QtTest>

using namespace velmarisa;

namespace {

// Forty characters is a length the client accepts; refusedBeforeOpeningTheBrowser has the lengths
// 31 and 129, which it refuses.
const QString nonce(40, QLatin1Char('n'));
// Returned by Attempt::exchange and compared with the task's result, so a match shows that the
// client hands the exchanged token on unchanged.
const QString identityToken(64, QLatin1Char('i'));
// Compared as UTF-8 bytes with the raw body. It is expected both with a 400 for a refused request
// and with a 200 when the user denies access.
const QByteArray notCompleted = QStringLiteral("Вход не завершён. Вернитесь в Велмарису.").toUtf8();

struct Answer {
    int status = 0;
    // The status line and headers, without the blank line that ends them.
    QByteArray head;
    QByteArray body;
};

// Plays the browser: sends raw bytes to the listener and reads the whole answer, keeping the event loop
// running because the listener lives on this thread. Status 0: nobody answered.
Answer send(quint16 port, const QByteArray& raw) {
    QTcpSocket socket;
    QEventLoop loop;
    QByteArray data;
    // All handlers are attached before connectToHost, so no signal can be missed; the request is
    // written only once the connection is up.
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(raw); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { data += socket.readAll(); });
    // The end of the answer is the listener closing the connection; no Content-Length is read
    // here.
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Upper limit for a listener that neither answers nor closes. The loop is the timer's context
    // object, so a timer still pending when this function returns never fires into a destroyed
    // loop.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    data += socket.readAll();
    const qsizetype split = data.indexOf("\r\n\r\n");
    // A refused connection, a silent close and a reply cut off before its blank line all end here
    // with status 0.
    if (!data.startsWith("HTTP/1.1 ") || split < 0)
        return {};
    // "HTTP/1.1 " is 9 characters long, so for "HTTP/1.1 400 ..." mid(9, 3) is "400"; split + 4
    // steps over the two line ends before the body.
    return {data.mid(9, 3).toInt(), data.left(split), data.mid(split + 4)};
}

QByteArray get(const QString& target, quint16 port, const QByteArray& host = {}) {
    return "GET " + target.toLatin1() +
           " HTTP/1.1\r\nHost: " + (host.isEmpty() ? "127.0.0.1:" + QByteArray::number(port) : host) +
           "\r\nUser-Agent: test\r\n\r\n";
}

// One attempt with the browser played by the test; the address it would have opened is kept.
struct Attempt {
    // Recorded even when the launcher then reports that no browser opened.
    QUrl address;
    QString exchangedCode;
    QString exchangedVerifier;
    QString exchangedRedirect;
    // Counts calls, so that a test can tell an exchange that ran once from one that ran twice or
    // not at all.
    int exchanges = 0;
    std::optional<QCoro::Task<QString>> task;
    std::unique_ptr<DesktopGoogleClient> client;

    explicit Attempt(std::chrono::milliseconds timeout = std::chrono::seconds(20), bool browserOpens = true) {
        GoogleDesktopSettings settings;
        settings.clientId = QStringLiteral("12345-abc_DEF.apps.googleusercontent.com");
        settings.authorizationEndpoint = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
        settings.timeout = timeout;
        settings.exchangeTimeout = std::chrono::milliseconds(500);
        // Both callbacks hold this object's address, so an Attempt must stay where it was
        // constructed.
        settings.launcher = [this, browserOpens](const QUrl& url) {
            address = url;
            return browserOpens;
        };
        client = std::make_unique<DesktopGoogleClient>(
            settings, [this](QString code, QString verifier, QString redirect) -> QCoro::Task<QString> {
                return exchange(this, code, verifier, redirect);
            });
    }
    // A static coroutine rather than a coroutine lambda: its arguments are copied into the
    // coroutine frame, whereas a lambda's captures would be reached through a lambda object that
    // may be gone on resumption.
    static QCoro::Task<QString> exchange(Attempt* self, QString code, QString verifier, QString redirect) {
        ++self->exchanges;
        self->exchangedCode = code;
        self->exchangedVerifier = verifier;
        self->exchangedRedirect = redirect;
        co_return identityToken;
    }
    // QCoro tasks begin running when called, so the launcher has already recorded the address when
    // this returns, and tests read port() and state() straight afterwards.
    void start() { task.emplace(client->identityToken(nonce)); }
    [[nodiscard]] QString parameter(const char* name) const {
        // Full decoding turns the percent-encoded redirect_uri back into a URL that port() can
        // parse.
        return QUrlQuery(address).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    }
    [[nodiscard]] quint16 port() const { return QUrl(parameter("redirect_uri")).port(); }
    [[nodiscard]] QString state() const { return parameter("state"); }
};

// Consumes the task. Success gives an empty string, which matches no expected code; exceptions
// other than AuthFailure pass through and fail the test.
QString failureCode(QCoro::Task<QString> task) {
    try {
        testing::awaitTask(std::move(task));
    } catch (const AuthFailure& failure) {
        return failure.code();
    }
    return {};
}

} // namespace

class TestDesktopGoogleClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripWithPkce() {
        Attempt attempt;
        attempt.start();
        QVERIFY(attempt.client->busy());

        QStringList keys;
        for (const auto& item : QUrlQuery(attempt.address).queryItems())
            keys.append(item.first);
        // The lists are compared in order, so an added, missing, repeated or moved parameter fails
        // here.
        QCOMPARE(keys, (QStringList{"client_id", "redirect_uri", "response_type", "scope", "state", "nonce",
                                    "code_challenge", "code_challenge_method", "prompt"}));
        QCOMPARE(attempt.address.toString(QUrl::RemoveQuery),
                 QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
        QCOMPARE(attempt.parameter("nonce"), nonce);
        QCOMPARE(attempt.parameter("prompt"), QStringLiteral("select_account"));
        QCOMPARE(attempt.state().size(), 43);
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/oauth2/callback").arg(attempt.port());
        QCOMPARE(attempt.parameter("redirect_uri"), redirect);

        // The code is sent escaped: 4%2F0Ab-c must reach the exchange as 4/0Ab-c, which is checked
        // below.
        const Answer answer =
            send(attempt.port(),
                 get("/oauth2/callback?state=" + attempt.state() + "&code=4%2F0Ab-c", attempt.port()));
        QCOMPARE(answer.status, 200);
        QCOMPARE(
            answer.body,
            QStringLiteral("Ответ Google получен. Вернитесь в Велмарису для завершения входа.").toUtf8());
        for (const char* header : {"Content-Type: text/plain; charset=utf-8", "Cache-Control: no-store",
                                   "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'",
                                   "Referrer-Policy: no-referrer"})
            QVERIFY2(answer.head.contains(header), header);

        QCOMPARE(testing::awaitTask(std::move(*attempt.task)), identityToken);
        QCOMPARE(attempt.exchangedCode, QStringLiteral("4/0Ab-c"));
        QCOMPARE(attempt.exchangedRedirect, redirect);
        QCOMPARE(attempt.exchangedVerifier.size(), 43);
        // Ties the two ends of PKCE together: the challenge in the browser's address must derive
        // from the verifier given to the exchange.
        QCOMPARE(attempt.parameter("code_challenge"),
                 DesktopGoogleClient::codeChallenge(attempt.exchangedVerifier));
        QVERIFY(!attempt.client->busy());
        // The listener is gone with the attempt.
        QCOMPARE(send(attempt.port(), get("/oauth2/callback", attempt.port())).status, 0);
    }

    // The round trip compares codeChallenge with its own output, so an error in the transform
    // would go unnoticed there; this fixed pair pins it down.
    void codeChallengeIsS256() {
        // Computed independently: base64url(sha256(verifier)) without padding.
        QCOMPARE(
            DesktopGoogleClient::codeChallenge(QStringLiteral("dBjftJeZ4CK-P8aKqzbz9g1k8nLs5EHK_hMe_ZHzsvM")),
            QStringLiteral("lqyQV1BrhEazS4aVToZnjFg8-fA5LWuJHAGGNAZlsYA"));
    }

    // Each row name is also the key into the request table of the test. A name missing from that
    // table would send nothing, give status 0 and fail.
    void forgedRequestsAreRefusedAndTheAttemptGoesOn_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"wrong state", "localhost host", "two codes", "two states", "post", "other path", "no state",
              "code and error", "empty code", "oversized request line", "oversized head",
              "malformed request line", "header without colon", "broken escape", "absolute target",
              "two host headers", "bare cr"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void forgedRequestsAreRefusedAndTheAttemptGoesOn() {
        QFETCH(QString, kind);
        Attempt attempt;
        attempt.start();
        const quint16 port = attempt.port();
        const QString state = attempt.state();
        const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
        // Built after start() because the requests need the real port and state. Several are right
        // in everything but one detail: "absolute target" names the correct host and path but not
        // in the plain path form, and "bare cr" separates two headers with \r without \n.
        const QHash<QString, QByteArray> requests{
            // The real state with its first character changed (to another one whatever it is).
            {"wrong state", get("/oauth2/callback?state=" + QString(state.startsWith('x') ? "y" : "x") +
                                    state.mid(1) + "&code=c",
                                port)},
            {"localhost host", get("/oauth2/callback?state=" + state + "&code=c", port,
                                   "localhost:" + QByteArray::number(port))},
            {"two codes", get("/oauth2/callback?state=" + state + "&code=a&code=b", port)},
            {"two states", get("/oauth2/callback?state=" + state + "&state=" + state + "&code=c", port)},
            {"post", "POST /oauth2/callback?state=" + state.toLatin1() + "&code=c HTTP/1.1\r\nHost: " + host +
                         "\r\nContent-Length: 0\r\n\r\n"},
            {"other path", get("/oauth2/callbackx?state=" + state + "&code=c", port)},
            {"no state", get("/oauth2/callback?code=c", port)},
            {"code and error", get("/oauth2/callback?state=" + state + "&code=c&error=access_denied", port)},
            {"empty code", get("/oauth2/callback?state=" + state + "&code=", port)},
            {"oversized request line",
             get("/oauth2/callback?state=" + state + "&code=" + QString(9000, 'c'), port)},
            {"oversized head", "GET /oauth2/callback?state=" + state.toLatin1() +
                                   "&code=c HTTP/1.1\r\nHost: " + host +
                                   "\r\nX-Padding: " + QByteArray(20000, 'p') + "\r\n\r\n"},
            {"malformed request line", "GET  /oauth2/callback HTTP/1.1\r\nHost: " + host + "\r\n\r\n"},
            {"header without colon", "GET /oauth2/callback?state=" + state.toLatin1() +
                                         "&code=c HTTP/1.1\r\nHost " + host + "\r\n\r\n"},
            {"broken escape", get("/oauth2/callback?state=" + state + "&code=%G1", port)},
            {"absolute target", get("http://" + host + "/oauth2/callback?state=" + state + "&code=c", port)},
            {"two host headers", "GET /oauth2/callback?state=" + state.toLatin1() +
                                     "&code=c HTTP/1.1\r\nHost: " + host + "\r\nHost: " + host + "\r\n\r\n"},
            {"bare cr", "GET /oauth2/callback?state=" + state.toLatin1() +
                            "&code=c HTTP/1.1\r\nHost: " + host + "\rX-Other: 1\r\n\r\n"}};

        const Answer refused = send(port, requests.value(kind));
        QCOMPARE(refused.status, 400);
        // The body is the same for every kind, so the answer does not tell which check failed.
        QCOMPARE(refused.body, notCompleted);

        // Still waiting: the genuine callback that follows completes the attempt.
        QCOMPARE(send(port, get("/oauth2/callback?state=" + state + "&code=real", port)).status, 200);
        QCOMPARE(testing::awaitTask(std::move(*attempt.task)), identityToken);
        QCOMPARE(attempt.exchangedCode, QStringLiteral("real"));
    }

    void secondRequestAfterSuccessIsRefused() {
        Attempt attempt;
        GoogleDesktopSettings settings;
        settings.clientId = QStringLiteral("x.apps.googleusercontent.com");
        settings.authorizationEndpoint = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
        // Longer than the 500 ms an Attempt sets, because the exchange callback below blocks in
        // send(), which may take up to 3 seconds.
        settings.exchangeTimeout = std::chrono::seconds(10);
        settings.launcher = [&](const QUrl& url) {
            attempt.address = url;
            return true;
        };
        int secondStatus = 0;
        // The second, identical request arrives while the code is being exchanged: the listener is still
        // open.
        attempt.client = std::make_unique<DesktopGoogleClient>(settings, [&](QString code, QString verifier,
                                                                             QString redirect) {
            // This send() runs a nested event loop inside the exchange callback, and that loop
            // lets the listener on the same thread answer the second request. The first request
            // has been accepted by then, so the order is: first accepted, second refused with 400,
            // then the single exchange.
            secondStatus = send(attempt.port(),
                                get("/oauth2/callback?state=" + attempt.state() + "&code=c", attempt.port()))
                               .status;
            return Attempt::exchange(&attempt, code, verifier, redirect);
        });
        attempt.start();
        QCOMPARE(
            send(attempt.port(), get("/oauth2/callback?state=" + attempt.state() + "&code=c", attempt.port()))
                .status,
            200);
        QCOMPARE(testing::awaitTask(std::move(*attempt.task)), identityToken);
        QCOMPARE(secondStatus, 400);
        QCOMPARE(attempt.exchanges, 1);
    }

    void endings_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("denied") << "denied"
                                << "PROVIDER_CANCELLED";
        QTest::newRow("no answer in time") << "timeout"
                                           << "PROVIDER_TIMEOUT";
        QTest::newRow("browser does not open") << "no browser"
                                               << "PROVIDER_UNAVAILABLE";
    }
    void endings() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        // Only the timeout row gets 100 ms; the others keep 20 seconds so that the time-out cannot
        // end them first.
        Attempt attempt(kind == "timeout" ? std::chrono::milliseconds(100) : std::chrono::seconds(20),
                        kind != "no browser");
        attempt.start();
        if (kind == "denied") {
            const Answer answer =
                send(attempt.port(), get("/oauth2/callback?state=" + attempt.state() + "&error=access_denied",
                                         attempt.port()));
            // Unlike a refused request, a denial carrying the right state is a genuine answer: it
            // gets 200 and ends the attempt.
            QCOMPARE(answer.status, 200);
            QCOMPARE(answer.body, notCompleted);
        }
        QCOMPARE(failureCode(std::move(*attempt.task)), code);
        QCOMPARE(attempt.exchanges, 0);
        QVERIFY(!attempt.client->busy());
        // The recorded address outlives the attempt, so its port can be tried again to see that
        // the listener has closed.
        if (attempt.port())
            QCOMPARE(send(attempt.port(), get("/oauth2/callback", attempt.port())).status, 0);
    }

    void refusedBeforeOpeningTheBrowser_data() {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<int>("nonceLength");
        const QString goodId = "abc-1.apps.googleusercontent.com";
        const QString google = "https://accounts.google.com/o/oauth2/v2/auth";
        QTest::newRow("nonce of 31") << goodId << google << 31;
        QTest::newRow("nonce of 129") << goodId << google << 129;
        QTest::newRow("client id without suffix") << "velmarisa-desktop-dev" << google << 40;
        QTest::newRow("client id with a dot") << "a.b.apps.googleusercontent.com" << google << 40;
        QTest::newRow("plain http to another host") << goodId << "http://accounts.example.com/auth" << 40;
    }
    void refusedBeforeOpeningTheBrowser() {
        QFETCH(QString, clientId);
        QFETCH(QString, endpoint);
        QFETCH(int, nonceLength);
        GoogleDesktopSettings settings;
        settings.clientId = clientId;
        settings.authorizationEndpoint = QUrl(endpoint);
        bool opened = false;
        settings.launcher = [&](const QUrl&) { return opened = true; };
        // No exchange callback is needed, since the attempt must fail before there is any code to
        // exchange.
        DesktopGoogleClient client(settings, nullptr);
        QCOMPARE(failureCode(client.identityToken(QString(nonceLength, 'n'))),
                 QStringLiteral("PROVIDER_UNAVAILABLE"));
        QVERIFY(!opened);
    }

    void slowExchangeTimesOut() {
        Attempt attempt;
        GoogleDesktopSettings settings;
        settings.clientId = QStringLiteral("x.apps.googleusercontent.com");
        // Nothing connects to this address, because the launcher only records it.
        settings.authorizationEndpoint = QUrl(QStringLiteral("http://127.0.0.1:9/__dev/google/authorize"));
        settings.exchangeTimeout = std::chrono::milliseconds(100);
        settings.launcher = [&](const QUrl& url) {
            attempt.address = url;
            return true;
        };
        // The exchange outlasts the time-out, then ends, so that nothing is left suspended.
        const auto exchangeEnded = std::make_shared<bool>(false);
        attempt.client = std::make_unique<DesktopGoogleClient>(
            settings, [exchangeEnded](QString, QString, QString) -> QCoro::Task<QString> {
                // The flag is passed as an argument so that the coroutine frame owns a share of
                // it; the inner lambda is a temporary, and a capture would not outlive this
                // statement.
                return [](std::shared_ptr<bool> ended) -> QCoro::Task<QString> {
                    co_await QCoro::sleepFor(std::chrono::milliseconds(400));
                    *ended = true;
                    co_return QString(64, 'i');
                }(exchangeEnded);
            });
        attempt.start();
        // The browser gets its 200 although the exchange fails later: the task times out after
        // about 100 ms, and the exchange itself ends at about 400 ms.
        QCOMPARE(
            send(attempt.port(), get("/oauth2/callback?state=" + attempt.state() + "&code=c", attempt.port()))
                .status,
            200);
        QCOMPARE(failureCode(std::move(*attempt.task)), QStringLiteral("PROVIDER_TIMEOUT"));
        // Keeps the event loop turning until the sleeping exchange has resumed and finished.
        QTRY_VERIFY(*exchangeEnded);
    }
};

QTEST_GUILESS_MAIN(TestDesktopGoogleClient)
#include "test_desktop_google_client.moc"
