// Google sign-in through the devservice: the stand-in authorisation page, the PKCE-checked code exchange and
// the provider sign-in with the identity token it yields.
#include "demo_accounts.h"
#include "dev_http.h"
#include "dev_service.h"

#include <QJsonArray>
#include <QtTest>

using namespace devservice;

namespace {
// One install id serves the whole file, so the requests of a test that carry device() appear to
// come from a single installation.
const QString kInstall(48, u'c');
// Challenges are keyed by request id: repeating this one returns the same challenge, while
// kOtherRequestId opens a second, separate one.
const QString kRequestId = QStringLiteral("5f2b9c1e-3a4d-4e6f-8a7b-9c0d1e2f3a4b");
const QString kOtherRequestId = QStringLiteral("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
// Nothing has to listen here, because the tests read the code out of the Location header. The
// rejection table below changes one part of this address at a time: scheme, host, port or path.
const QString kRedirect = QStringLiteral("http://127.0.0.1:49152/oauth2/callback");
// RFC 7636, appendix B.
const QString kVerifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
// The unpadded base64url form of the SHA-256 of kVerifier. The two must change together, or each
// exchange that should succeed ends in PKCE_VERIFICATION_FAILED.
const QString kChallenge = QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");

QJsonObject device() {
    return {{"installId", kInstall}, {"platform", "windows"}, {"appVersion", "1.1.7"}};
}

using Parameters = QList<std::pair<QString, QString>>;

// A complete set that the authorisation page accepts; negative tests start from it and spoil one
// entry. It is a list and not a map so that a test can also send the same name twice.
Parameters authorizeParameters(const QString& nonce, const QString& state) {
    return {{"client_id", QString::fromLatin1(kGoogleClientId)},
            {"redirect_uri", kRedirect},
            {"response_type", "code"},
            {"scope", "openid"},
            {"state", state},
            {"nonce", nonce},
            {"code_challenge", kChallenge},
            {"code_challenge_method", "S256"},
            {"prompt", "select_account"}};
}

// Names and values are percent-encoded separately, so a separator inside a value cannot split the
// query. The state "a+b/c=d&e f" travels as "a%2Bb%2Fc%3Dd%26e%20f".
QString authorizePath(const Parameters& parameters) {
    QString path = QStringLiteral("/__dev/google/authorize?");
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            path += u'&';
        // The encoded bytes are plain ASCII, so the Latin-1 conversion loses nothing, even for
        // non-Latin input.
        path += QString::fromLatin1(QUrl::toPercentEncoding(parameters[i].first) + '=' +
                                    QUrl::toPercentEncoding(parameters[i].second));
    }
    return path;
}
} // namespace

// Each test talks over HTTP to its own fresh service, so challenges, codes, accounts and clock
// changes never carry over from one test to the next. The helpers cover the steps of one sign-in:
// open a challenge, get a code for its nonce, exchange the code for an identity token, then log in
// with that token.
class TestDevserviceProvider : public QObject {
    Q_OBJECT

private:
    // Declared before the client, so that even implicit destruction takes the client down first,
    // the same order that cleanup() uses.
    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;

    HttpAnswer challenge(const QString& requestId = kRequestId) {
        return m_http->post(QStringLiteral("/v1/auth/provider/challenge"),
                            {{"provider", "google"}, {"requestId", requestId}, {"device", device()}});
    }
    // The code the stand-in page puts into its redirect for this nonce.
    QString authorize(const QString& nonce) {
        // The state is a fixed filler, since callers of this helper only want the code.
        const HttpAnswer answer =
            m_http->get(authorizePath(authorizeParameters(nonce, QStringLiteral("st"))));
        // A redirect without a code, such as a declined one, gives an empty string; tests use that
        // to tell refusal from success. Full decoding matters because the code is posted on as a
        // raw JSON value.
        return QUrlQuery(QUrl(QString::fromUtf8(answer.header("location"))).query())
            .queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    }
    // The defaults match what challenge() and authorizeParameters() send, so a caller overrides
    // only the binding it wants to break.
    HttpAnswer exchange(const QString& challengeId, const QString& code, const QString& verifier,
                        const QString& redirectUri = kRedirect, const QString& requestId = kRequestId) {
        return m_http->post(QStringLiteral("/v1/auth/provider/google-desktop/exchange"),
                            {{"provider", "google"},
                             {"requestId", requestId},
                             {"challengeId", challengeId},
                             {"code", code},
                             {"codeVerifier", verifier},
                             {"redirectUri", redirectUri},
                             {"device", device()}});
    }
    // Always logs in under kRequestId, so it fits only challenges opened with the default id.
    // Tests that use another id post the login themselves.
    HttpAnswer providerLogin(const QString& challengeId, const QString& identityToken) {
        return m_http->post(QStringLiteral("/v1/auth/provider/login"), {{"provider", "google"},
                                                                        {"requestId", kRequestId},
                                                                        {"device", device()},
                                                                        {"challengeId", challengeId},
                                                                        {"identityToken", identityToken}});
    }

    // The whole Google round trip; returns the access token.
    QString googleSignIn(const QString& requestId) {
        // The same request id has to run through all three calls, as the exchange refuses a
        // challenge opened under a different one. No step is asserted here, so a failure shows up
        // only in the caller's checks.
        const HttpAnswer opened = challenge(requestId);
        const QString identityToken = exchange(opened.text("challengeId"), authorize(opened.text("nonce")),
                                               kVerifier, kRedirect, requestId)
                                          .text("identityToken");
        return m_http
            ->post(QStringLiteral("/v1/auth/provider/login"), {{"provider", "google"},
                                                               {"requestId", requestId},
                                                               {"device", device()},
                                                               {"challengeId", opened.text("challengeId")},
                                                               {"identityToken", identityToken}})
            .text("accessToken");
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so rows of a table
    // cannot influence one another either.
    void init() {
        m_service = std::make_unique<DevService>();
        // Listening comes first because the client is built from the base URL of the running
        // service. If it fails, QVERIFY leaves init() and the test itself is not run.
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
    }
    void cleanup() {
        m_http.reset();
        m_service.reset();
    }

    void challengeIsStablePerRequestId() {
        const HttpAnswer first = challenge();
        QCOMPARE(first.status, 200);
        const qsizetype nonceLength = first.text("nonce").size();
        // These are the limits the authorisation page sets for a nonce: 31 and 129 characters are
        // rejected below. A challenge nonce can therefore be passed on unchanged.
        QVERIFY2(nonceLength >= 32 && nonceLength <= 128, qPrintable(QString::number(nonceLength)));
        // The whole body is compared, so a client that repeats a request after a lost answer can
        // carry on with the same challenge id and nonce.
        QCOMPARE(challenge().json, first.json);
        const HttpAnswer other = challenge(kOtherRequestId);
        QVERIFY(other.text("challengeId") != first.text("challengeId"));
        QVERIFY(other.text("nonce") != first.text("nonce"));
    }

    void authorizeRedirectsWithCodeAndState() {
        // Made of characters that have a meaning in a query. Without correct encoding in both
        // directions the state would be cut at the ampersand, or its plus and space would be
        // altered.
        const QString state = QStringLiteral("a+b/c=d&e f");
        const HttpAnswer answer = m_http->get(authorizePath(authorizeParameters(QString(40, u'n'), state)));
        // Seeing the 302 itself relies on the client handing redirects back instead of following
        // them.
        QCOMPARE(answer.status, 302);
        const QUrl location(QString::fromUtf8(answer.header("location")));
        QCOMPARE(location.scheme(), "http");
        QCOMPARE(location.host(), "127.0.0.1");
        QCOMPARE(location.port(), 49152);
        QCOMPARE(location.path(), "/oauth2/callback");
        const QUrlQuery query(location.query());
        // Comparing with a one-element list checks both the value and that the state appears
        // exactly once.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded), QStringList{state});
        QCOMPARE(query.allQueryItemValues(QStringLiteral("code"), QUrl::FullyDecoded).size(), 1);
        QVERIFY(!query.hasQueryItem(QStringLiteral("error")));
    }

    void authorizeDeniesWhenTold() {
        // Arms the refusal directly on the service object; the end of this test does the same
        // through the HTTP endpoint.
        m_service->denyNextAuthorization();
        const HttpAnswer denied = m_http->get(authorizePath(authorizeParameters(QString(40, u'n'), "s1")));
        QCOMPARE(denied.status, 302);
        const QUrlQuery query(QUrl(QString::fromUtf8(denied.header("location"))).query());
        // A refusal still goes back to the redirect address with the caller's state, so the
        // application can match it to its pending sign-in.
        QCOMPARE(query.queryItemValue(QStringLiteral("error")), "access_denied");
        QCOMPARE(query.queryItemValue(QStringLiteral("state")), "s1");
        QVERIFY(!query.hasQueryItem(QStringLiteral("code")));

        // Only the next authorisation is declined.
        QVERIFY(!authorize(QString(40, u'n')).isEmpty());
        QCOMPARE(m_http->post(QStringLiteral("/__dev/google/deny-next"), {}).status, 200);
        QVERIFY(authorize(QString(40, u'n')).isEmpty());
    }

    // Each row replaces, drops or adds one parameter of an otherwise accepted request, so the
    // expected error code can only come from that parameter.
    void authorizeRejectsWrongParameters_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // "<absent>" leaves the parameter out
        QTest::addColumn<QString>("code");
        QTest::newRow("bare client id") << "client_id"
                                        << "velmarisa-desktop-dev"
                                        << "INVALID_CLIENT";
        QTest::newRow("other client") << "client_id"
                                      << "other.apps.googleusercontent.com"
                                      << "INVALID_CLIENT";
        QTest::newRow("localhost redirect") << "redirect_uri"
                                            << "http://localhost:49152/oauth2/callback"
                                            << "INVALID_REDIRECT_URI";
        QTest::newRow("https redirect") << "redirect_uri"
                                        << "https://127.0.0.1:49152/oauth2/callback"
                                        << "INVALID_REDIRECT_URI";
        QTest::newRow("redirect without port") << "redirect_uri"
                                               << "http://127.0.0.1/oauth2/callback"
                                               << "INVALID_REDIRECT_URI";
        QTest::newRow("redirect to another path") << "redirect_uri"
                                                  << "http://127.0.0.1:49152/callback"
                                                  << "INVALID_REDIRECT_URI";
        // One above 65535, the highest valid port.
        QTest::newRow("port above range") << "redirect_uri"
                                          << "http://127.0.0.1:65536/oauth2/callback"
                                          << "INVALID_REDIRECT_URI";
        QTest::newRow("token response") << "response_type"
                                        << "token"
                                        << "UNSUPPORTED_RESPONSE_TYPE";
        QTest::newRow("no openid scope") << "scope"
                                         << "email"
                                         << "INVALID_SCOPE";
        QTest::newRow("no state") << "state"
                                  << "<absent>"
                                  << "INVALID_STATE";
        // One character below the lower limit of 32; the next row is one above the upper limit of
        // 128.
        QTest::newRow("nonce of 31") << "nonce" << QString(31, u'n') << "INVALID_NONCE";
        QTest::newRow("nonce of 129") << "nonce" << QString(129, u'n') << "INVALID_NONCE";
        QTest::newRow("no code challenge") << "code_challenge"
                                           << "<absent>"
                                           << "INVALID_CODE_CHALLENGE";
        // The right challenge with a trailing equals sign, 44 characters instead of 43: only the
        // unpadded form is accepted.
        QTest::newRow("padded code challenge")
            << "code_challenge" << kChallenge + u'=' << "INVALID_CODE_CHALLENGE";
        QTest::newRow("plain method") << "code_challenge_method"
                                      << "plain"
                                      << "UNSUPPORTED_CHALLENGE_METHOD";
        QTest::newRow("no method") << "code_challenge_method"
                                   << "<absent>"
                                   << "UNSUPPORTED_CHALLENGE_METHOD";
        // This name is not in the base set, so nothing is removed and the parameter is simply
        // added to a valid request.
        QTest::newRow("unknown parameter") << "login_hint"
                                           << "a@b.example"
                                           << "INVALID_REQUEST";
    }
    void authorizeRejectsWrongParameters() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, code);
        Parameters parameters = authorizeParameters(QString(40, u'n'), QStringLiteral("s"));
        // The original has to go before the new value is appended. Otherwise the name would occur
        // twice, and a repeated parameter is a different error, as repeatedStateIsRejected() shows
        // for the state.
        parameters.removeIf([&](const auto& parameter) { return parameter.first == key; });
        if (value != QLatin1String("<absent>"))
            parameters.append({key, value});
        const HttpAnswer answer = m_http->get(authorizePath(parameters));
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), code);
        // Faulty requests are answered in place with a 400 and never redirected, which matters
        // most when the redirect address is itself the faulty part.
        QVERIFY(answer.header("location").isEmpty());
    }

    void repeatedStateIsRejected() {
        // Both state values would be acceptable alone, so only the repetition can cause the
        // refusal.
        Parameters parameters = authorizeParameters(QString(40, u'n'), QStringLiteral("s"));
        parameters.append({QStringLiteral("state"), QStringLiteral("t")});
        const HttpAnswer answer = m_http->get(authorizePath(parameters));
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), "INVALID_REQUEST");
    }

    void exchangeChecksCodeVerifier_data() {
        QTest::addColumn<QString>("verifier");
        QTest::addColumn<QString>("redirectUri");
        QTest::addColumn<QString>("requestId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Tells whether the first attempt uses up the authorisation code. Failures of the verifier
        // or redirect check do; a malformed request or a wrong request id does not.
        QTest::addColumn<bool>("codeSpent");
        // An empty expected code stands for an answer without an error.
        QTest::newRow("right verifier") << kVerifier << kRedirect << kRequestId << 200 << "" << true;
        // Only the first letter changes, from d to e. The length stays 43, so the verifier passes
        // the format check and fails at the hash comparison.
        QTest::newRow("another verifier") << QString(kVerifier).replace(0, 1, u'e') << kRedirect << kRequestId
                                          << 400 << "PKCE_VERIFICATION_FAILED" << true;
        // The challenge also has 43 allowed characters, so it is a well-formed verifier; its hash
        // just does not equal the challenge.
        QTest::newRow("the challenge instead of the verifier")
            << kChallenge << kRedirect << kRequestId << 400 << "PKCE_VERIFICATION_FAILED" << true;
        // A valid loopback address that differs only in its port, 49153 instead of 49152. The code
        // is bound to the exact address used at authorisation.
        QTest::newRow("other redirect address") << kVerifier << "http://127.0.0.1:49153/oauth2/callback"
                                                << kRequestId << 400 << "INVALID_AUTHORIZATION_CODE" << true;
        // 42 characters, one below the minimum of 43, so the request is refused for its form.
        QTest::newRow("verifier too short")
            << kVerifier.left(42) << kRedirect << kRequestId << 400 << "INVALID_REQUEST" << false;
        QTest::newRow("other request id")
            << kVerifier << kRedirect << kOtherRequestId << 400 << "INVALID_OR_EXPIRED_CHALLENGE" << false;
    }
    void exchangeChecksCodeVerifier() {
        QFETCH(QString, verifier);
        QFETCH(QString, redirectUri);
        QFETCH(QString, requestId);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, codeSpent);
        const HttpAnswer opened = challenge();
        const QString authorizationCode = authorize(opened.text("nonce"));
        // Stops here if no code was issued, so that the exchange results below are not blamed on
        // the wrong step.
        QVERIFY(!authorizationCode.isEmpty());

        const HttpAnswer answer =
            exchange(opened.text("challengeId"), authorizationCode, verifier, redirectUri, requestId);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        if (status == 200) {
            const qsizetype length = answer.text("identityToken").size();
            QVERIFY(length >= 32 && length <= 16384);
        }
        // A code is good for one exchange only; a request refused before the code was looked at leaves it
        // usable.
        const HttpAnswer again = exchange(opened.text("challengeId"), authorizationCode, kVerifier);
        QCOMPARE(again.code(), codeSpent ? QStringLiteral("INVALID_AUTHORIZATION_CODE") : QString());
    }

    void exchangeRefusesCodeIssuedForAnotherNonce() {
        const HttpAnswer opened = challenge();
        // The page accepts this nonce, since 64 characters is within its limits, and issues a
        // code. The mismatch with the challenge is noticed only at the exchange, where all other
        // values are right.
        const QString code = authorize(QString(64, u'x'));
        QCOMPARE(exchange(opened.text("challengeId"), code, kVerifier).code(), "NONCE_MISMATCH");
    }

    void googleSignInSignsInTheGoogleAccount() {
        const HttpAnswer opened = challenge();
        const QString identityToken =
            exchange(opened.text("challengeId"), authorize(opened.text("nonce")), kVerifier)
                .text("identityToken");
        const HttpAnswer signedIn = providerLogin(opened.text("challengeId"), identityToken);
        QCOMPARE(signedIn.status, 200);
        QVERIFY(!signedIn.text("accessToken").isEmpty());
        // A retry of the same request after a lost answer gets the same session.
        QCOMPARE(providerLogin(opened.text("challengeId"), identityToken).json, signedIn.json);

        // Using the access token on a protected endpoint shows that the session works, and that
        // the account has Google as its only provider and no password yet.
        const HttpAnswer access =
            m_http->get(QStringLiteral("/v1/auth/access-settings"), signedIn.text("accessToken"));
        QCOMPARE(access.json.value("hasPassword").toBool(), false);
        QCOMPARE(access.json.value("providers").toArray(), QJsonArray{"google"});
        QCOMPARE(access.json.value("emails").toArray().first().toObject().value("address").toString(),
                 QString::fromLatin1(demo::kGoogleEmail));
    }

    void identityTokenOfAnotherChallengeIsRefused() {
        const HttpAnswer first = challenge();
        const QString identityToken =
            exchange(first.text("challengeId"), authorize(first.text("nonce")), kVerifier)
                .text("identityToken");
        // The second challenge is opened under its own request id and the login uses that matching
        // pair, so the identity token is the only thing that belongs elsewhere.
        const HttpAnswer second = challenge(kOtherRequestId);
        const HttpAnswer refused = m_http->post(QStringLiteral("/v1/auth/provider/login"),
                                                {{"provider", "google"},
                                                 {"requestId", kOtherRequestId},
                                                 {"device", device()},
                                                 {"challengeId", second.text("challengeId")},
                                                 {"identityToken", identityToken}});
        QCOMPARE(refused.status, 401);
        QCOMPARE(refused.code(), "INVALID_IDENTITY_TOKEN");
    }

    // An account created through Google sets its first password with a mailed code, and only soon after a
    // Google sign-in.
    void providerAccountSetsPasswordAfterRecentSignIn() {
        // Both calls below pass the same request id, so the second also shows that a refused start
        // does not block that id.
        const auto start = [&](const QString& token, const QString& requestId) {
            return m_http->post(QStringLiteral("/v1/auth/access-settings/start"),
                                {{"requestId", requestId}, {"action", "PASSWORD"}}, token);
        };
        const QString staleToken = googleSignIn(kRequestId);
        // Moving the service's own clock ages the sign-in without a real wait.
        m_service->clock().advance(6 * 60);
        QCOMPARE(start(staleToken, kOtherRequestId).code(), "RECENT_PROVIDER_LOGIN_REQUIRED");

        // A new request id makes this a new sign-in; a login repeated under the old id is answered
        // with the earlier session.
        const QString token = googleSignIn(QStringLiteral("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d"));
        const HttpAnswer started = start(token, kOtherRequestId);
        QCOMPARE(started.status, 200);
        // If no mail was sent, the code is empty and the confirmation checks fail, instead of the
        // test ending in an exception.
        const QString code =
            m_service->lastMailedCode(QString::fromLatin1(demo::kGoogleEmail)).value_or(QString());
        const auto confirm = [&](const QString& password) {
            return m_http->post(
                QStringLiteral("/v1/auth/access-settings/confirm"),
                {{"actionToken", started.text("actionToken")}, {"code", code}, {"newPassword", password}},
                token);
        };
        // The refused password comes first on purpose: the next call succeeds with the same action
        // token and mailed code, which shows that a policy refusal uses up neither.
        QCOMPARE(confirm(QStringLiteral("weakpassword")).code(), "PASSWORD_POLICY");
        // Cyrillic letters in the password also show that non-ASCII text is accepted by the
        // policy.
        QCOMPARE(confirm(QStringLiteral("Пароль-Для-Веры-1")).status, 200);
        // Read with the same access token, so setting the password has not ended the current
        // session.
        QCOMPARE(
            m_http->get(QStringLiteral("/v1/auth/access-settings"), token).json.value("hasPassword").toBool(),
            true);
    }
};

// Runs the tests with an event loop but no window system. The moc include that follows is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDevserviceProvider)
#include "test_devservice_provider.moc"
