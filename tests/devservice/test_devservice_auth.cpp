// Accounts and e-mail sign-in of the devservice, driven over HTTP as the client drives them.
#include "demo_accounts.h"
#include "dev_http.h"
#include "dev_service.h"
#include "password_policy.h"

#include <QJsonArray>
#include <QtTest>

using namespace devservice;

namespace {
// Demo credentials come from the service's own headers, so most tests follow a change there. The
// hand-written JSON bodies further down repeat the address and password and would have to be
// changed with them.
const QString kDemo = QString::fromLatin1(demo::kPlayerEmail);
const QString kPassword = QString::fromLatin1(demo::kPassword);
// An installation id has to be 48 hexadecimal digits. Two different ones let a test act as two
// devices of the same player.
const QString kInstallA(48, u'a');
const QString kInstallB(48, u'b');
// Request ids have to be lower-case version 4 UUIDs. Repeating one marks a retry of the same
// command, a different one marks a new command, so the choice of id matters in each test.
const QString kRequestA = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString kRequestB = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
const QString kRequestC = QStringLiteral("a3bb189e-8bf9-4888-9912-ace4e6543002");

// Request bodies are written with single quotes to keep the table readable.
QByteArray q(const char* text) {
    // Every single quote is replaced, so the text passed in cannot contain an apostrophe of its
    // own.
    return QByteArray(text).replace('\'', '"');
}

QJsonObject device(const QString& installId) {
    return {{"installId", installId}, {"platform", "windows"}, {"appVersion", "1.1.7"}};
}
} // namespace

class TestDevserviceAuth : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;

    // Signs in on installation A unless told otherwise. That replaces the session the same account
    // already has there, so a test needing two live sessions must pass another id.
    HttpAnswer login(const QString& email, const QString& password, const QString& installId = kInstallA) {
        return m_http->post(QStringLiteral("/v1/auth/login"), {{"operation", "login"},
                                                               {"identifier", email},
                                                               {"password", password},
                                                               {"audience", "player"},
                                                               {"device", device(installId)}});
    }
    // Sends no bearer token: the refresh token in the body is the credential, and it has to work
    // once the access token has expired.
    HttpAnswer refresh(const QString& refreshToken, const QString& requestId) {
        return m_http->post(
            QStringLiteral("/v1/auth/refresh"),
            {{"operation", "refresh"}, {"refreshToken", refreshToken}, {"requestId", requestId}});
    }
    HttpAnswer sessions(const QString& accessToken) {
        return m_http->get(QStringLiteral("/v1/auth/sessions"), accessToken);
    }

private Q_SLOTS:
    // Each test gets its own service, so changed passwords, blocked accounts, mailed codes and the
    // moved clock do not reach the next test. The service must be listening before its base URL is
    // handed to the client.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
    }
    void cleanup() {
        // The client goes first, while the service it talks to still exists.
        m_http.reset();
        m_service.reset();
    }

    void loginAnswersTokenPair() {
        const HttpAnswer answer = login(kDemo, kPassword);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.text("accessToken").size() >= 32);
        QVERIFY(answer.text("refreshToken").size() >= 32);
        QVERIFY(answer.text("sessionId").size() > 0);
        const QDateTime expiry = QDateTime::fromString(answer.text("accessExpiresAt"), Qt::ISODateWithMs);
        QVERIFY(expiry.isValid());
        // The time has to carry its UTC mark; without one it would be parsed as local time and the
        // comparison below would be off by the zone's offset.
        QCOMPARE(expiry.timeSpec(), Qt::UTC);
        QVERIFY(expiry > QDateTime::currentDateTimeUtc().addSecs(60));
        QCOMPARE(sessions(answer.text("accessToken")).status, 200);
    }

    void signInRefusals_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("wrong password") << kDemo << "Velmarisa-2025!" << 401 << "INVALID_CREDENTIALS";
        // The same answer as for a wrong password, so a caller cannot tell from it whether an
        // address has an account.
        QTest::newRow("unknown address")
            << "nobody@velmarisa.example" << kPassword << 401 << "INVALID_CREDENTIALS";
        QTest::newRow("address in other case") << "DEMO@Velmarisa.example" << kPassword << 200 << "";
        // Letter case is forgiven but a leading space is not: the address is refused as malformed
        // with 400, before credentials come into it.
        QTest::newRow("untrimmed address")
            << " demo@velmarisa.example" << kPassword << 400 << "INVALID_IDENTIFIER";
        QTest::newRow("suspended") << QString::fromLatin1(demo::kSuspendedEmail) << kPassword << 403
                                   << "ACCOUNT_SUSPENDED";
        QTest::newRow("disabled") << QString::fromLatin1(demo::kDisabledEmail) << kPassword << 403
                                  << "ACCOUNT_DISABLED";
        // The password is judged before the account's state, so someone without it does not learn
        // that the account is suspended.
        QTest::newRow("suspended, wrong password") << QString::fromLatin1(demo::kSuspendedEmail)
                                                   << "Wrong-password-1" << 401 << "INVALID_CREDENTIALS";
    }
    void signInRefusals() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer answer = login(email, password);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
    }

    // The same refresh, repeated after a lost answer, gets the same pair; a used token under a new request id
    // is somebody else holding it, and the session ends for everyone.
    void refreshIsIdempotentAndDetectsReuse() {
        const HttpAnswer signedIn = login(kDemo, kPassword);
        const QString firstRefresh = signedIn.text("refreshToken");

        // Refreshing replaces both tokens but keeps the session id: it is the same session carried
        // on, not a new sign-in.
        const HttpAnswer rotated = refresh(firstRefresh, kRequestA);
        QCOMPARE(rotated.status, 200);
        QVERIFY(rotated.text("refreshToken") != firstRefresh);
        QVERIFY(rotated.text("accessToken") != signedIn.text("accessToken"));
        QCOMPARE(rotated.text("sessionId"), signedIn.text("sessionId"));

        // The spent token with the same request id is a retry. The whole body is compared, so the
        // service must give back the stored pair and not issue another one.
        const HttpAnswer repeated = refresh(firstRefresh, kRequestA);
        QCOMPARE(repeated.status, 200);
        QCOMPARE(repeated.json, rotated.json);
        QCOMPARE(sessions(rotated.text("accessToken")).status, 200);

        // The same spent token, now under another request id. The code differs from that of an
        // unknown token, because here the service recognises the token and ends its session.
        const HttpAnswer reused = refresh(firstRefresh, kRequestB);
        QCOMPARE(reused.status, 401);
        QCOMPARE(reused.code(), "REFRESH_REUSE_DETECTED");

        // This token was never used, so it is refused purely because the session behind it has
        // ended. The access token checked next fails for the same reason.
        const HttpAnswer afterReuse = refresh(rotated.text("refreshToken"), kRequestC);
        QCOMPARE(afterReuse.status, 401);
        QCOMPARE(afterReuse.code(), "INVALID_SESSION");
        QCOMPARE(sessions(rotated.text("accessToken")).code(), "INVALID_SESSION");
        // Counts every refresh that arrived, including the retry and the two refusals: A, A, B and
        // C.
        QCOMPARE(m_service->refreshRequestCount(), 4);
    }

    void refreshOfUnknownTokenIsInvalidSession() {
        const HttpAnswer answer = refresh(QStringLiteral("vr_not-a-token"), kRequestA);
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.code(), "INVALID_SESSION");
    }

    void expiredAccessTokenIsRefusedUntilRefreshed() {
        const HttpAnswer signedIn = login(kDemo, kPassword);
        const HttpAnswer expired =
            m_http->post(QStringLiteral("/__dev/auth/expire-access"), {{"identifier", kDemo}});
        QCOMPARE(expired.status, 200);
        // One access token was issued in this test, so one is expired; the demo account's two
        // seeded devices do not add to the number.
        QCOMPARE(expired.json.value("expired").toInt(), 1);

        const HttpAnswer refused = sessions(signedIn.text("accessToken"));
        QCOMPARE(refused.status, 401);
        // SESSION_EXPIRED tells the client that a refresh can still help, whereas INVALID_SESSION
        // means signing in again. The refresh that follows succeeds.
        QCOMPARE(refused.code(), "SESSION_EXPIRED");

        const HttpAnswer renewed = refresh(signedIn.text("refreshToken"), kRequestA);
        QCOMPARE(renewed.status, 200);
        QCOMPARE(sessions(renewed.text("accessToken")).status, 200);
    }

    void accessLifetimeIsControllable() {
        // Set before signing in, so that the token about to be issued gets the short lifetime.
        m_service->setAccessTokenLifetime(20);
        const HttpAnswer signedIn = login(kDemo, kPassword);
        const qint64 left = QDateTime::currentDateTimeUtc().secsTo(
            QDateTime::fromString(signedIn.text("accessExpiresAt"), Qt::ISODateWithMs));
        // The lower bound leaves some seconds for a slow machine, and secsTo drops fractions: 19.9
        // seconds left reads as 19. It is measured against the real clock, so it comes before the
        // service's clock is moved.
        QVERIFY2(left > 15 && left <= 20, qPrintable(QString::number(left)));

        // Moving the service's clock 21 seconds takes it past the 20-second lifetime without the
        // test having to wait.
        m_service->clock().advance(21);
        QCOMPARE(sessions(signedIn.text("accessToken")).code(), "SESSION_EXPIRED");
    }

    void blockedAccountEndsSessionAtRefresh_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("code");
        QTest::newRow("disabled") << "disabled" << 403 << "ACCOUNT_DISABLED";
        QTest::newRow("suspended") << "suspended" << 403 << "ACCOUNT_SUSPENDED";
    }
    void blockedAccountEndsSessionAtRefresh() {
        QFETCH(QString, status);
        QFETCH(int, httpStatus);
        QFETCH(QString, code);
        const HttpAnswer signedIn = login(kDemo, kPassword);
        // The status changes while a session is open, so what is tested is the check made at
        // refresh and not the one made at sign-in.
        QCOMPARE(m_http
                     ->post(QStringLiteral("/__dev/auth/account-status"),
                            {{"identifier", kDemo}, {"status", status}})
                     .status,
                 200);
        const HttpAnswer refused = refresh(signedIn.text("refreshToken"), kRequestA);
        QCOMPARE(refused.status, httpStatus);
        QCOMPARE(refused.code(), code);

        QVERIFY(m_service->setAccountStatus(kDemo, AccountStatus::active));
        // Making the account active again does not bring its session back. The token and request
        // id are those of the refused call, so this also shows that the earlier refusal is not
        // replayed as if this were a retry.
        QCOMPARE(refresh(signedIn.text("refreshToken"), kRequestA).code(), "INVALID_SESSION");
    }

    void shortSessionEndsWithSessionExpired() {
        const HttpAnswer signedIn = login(QString::fromLatin1(demo::kShortSessionEmail), kPassword);
        QCOMPARE(signedIn.status, 200);
        // The access token never outlives its session, so the client comes back to refresh in time.
        QVERIFY(QDateTime::currentDateTimeUtc().secsTo(QDateTime::fromString(
                    signedIn.text("accessExpiresAt"), Qt::ISODateWithMs)) <= demo::kShortSessionSeconds);
        // One second past the end of the session itself. Refreshing cannot extend it, and the
        // answer is SESSION_EXPIRED because the session ran out and was not revoked.
        m_service->clock().advance(demo::kShortSessionSeconds + 1);
        const HttpAnswer refused = refresh(signedIn.text("refreshToken"), kRequestA);
        QCOMPARE(refused.status, 401);
        QCOMPARE(refused.code(), "SESSION_EXPIRED");
    }

    void registrationIsConfirmedWithMailedCode() {
        const QString email = QStringLiteral("new.player@velmarisa.example");
        // Cyrillic upper-case and lower-case letters and a digit, so the non-Latin password is
        // carried through registration and the later sign-in as well as through the policy check.
        const QString password = QStringLiteral("Новый-Пароль-2026");
        const HttpAnswer accepted =
            m_http->post(QStringLiteral("/v1/auth/register"),
                         {{"operation", "register"}, {"identifier", email}, {"password", password}});
        QCOMPARE(accepted.status, 200);
        QCOMPARE(accepted.text("status"), "accepted");
        const QString challengeId = accepted.text("challengeId");
        QVERIFY(!challengeId.isEmpty());

        // The at sign is written as %40 because the address is part of a query string.
        const HttpAnswer mailed =
            m_http->get(QStringLiteral("/__dev/mailbox/last-code?address=new.player%40velmarisa.example"));
        QCOMPARE(mailed.status, 200);
        const QString code = mailed.text("code");
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$")).match(code).hasMatch());
        // The HTTP route and the direct accessor must agree, since other tests use just one of
        // them to learn the code.
        QCOMPARE(m_service->lastMailedCode(email).value_or(QString()), code);

        // Sends a code for the challenge above and, if it is right, signs this device in; the
        // answer then carries tokens just as a login does.
        const auto verify = [&](const QString& typed) {
            return m_http->post(QStringLiteral("/v1/auth/verify"), {{"operation", "verify"},
                                                                    {"challengeId", challengeId},
                                                                    {"code", typed},
                                                                    {"device", device(kInstallA)}});
        };
        // The mailed code is not known in advance, so the wrong one is chosen after looking at it:
        // normally 000000, and 000001 if 000000 was the real code.
        const QString wrong =
            code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        // A single wrong code does not use up the challenge, which is why the right code still
        // works on the next line.
        QCOMPARE(verify(wrong).code(), "INVALID_OR_EXPIRED_CHALLENGE");
        const HttpAnswer verified = verify(code);
        QCOMPARE(verified.status, 200);
        QCOMPARE(sessions(verified.text("accessToken")).status, 200);
        // The challenge is spent, and the account signs in with the password chosen at registration.
        QCOMPARE(verify(code).code(), "INVALID_OR_EXPIRED_CHALLENGE");
        // Signing in from installation B leaves the session opened by the verification in place.
        QCOMPARE(login(email, password, kInstallB).status, 200);
    }

    void fifthWrongCodeEndsChallenge() {
        const HttpAnswer accepted = m_http->post(
            QStringLiteral("/v1/auth/register"),
            {{"operation", "register"}, {"identifier", "guess@velmarisa.example"}, {"password", kPassword}});
        // The optional is read without a check, so this relies on the registration above having
        // sent its mail.
        const QString code = *m_service->lastMailedCode(QStringLiteral("guess@velmarisa.example"));
        const QString wrong =
            code == QLatin1String("111111") ? QStringLiteral("222222") : QStringLiteral("111111");
        const auto verify = [&](const QString& typed) {
            return m_http->post(QStringLiteral("/v1/auth/verify"),
                                {{"operation", "verify"},
                                 {"challengeId", accepted.text("challengeId")},
                                 {"code", typed},
                                 {"device", device(kInstallA)}});
        };
        // Uses up exactly the permitted number of failures, taken from the service's own constant.
        // Each gets the same answer, and afterwards even the right code gets it too, so a caller
        // cannot see that the limit was reached.
        for (int attempt = 0; attempt < CodeChallengeStore::kMaximumFailures; ++attempt)
            QCOMPARE(verify(wrong).code(), "INVALID_OR_EXPIRED_CHALLENGE");
        QCOMPARE(verify(code).code(), "INVALID_OR_EXPIRED_CHALLENGE");
    }

    void registrationOutcomes_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        // In error bodies the message repeats the code, and the rows compare the complete object.
        const QJsonObject policy{{"code", "PASSWORD_POLICY"}, {"message", "PASSWORD_POLICY"}};
        // The status is the same as for a free address, but there is no challengeId, because there
        // is nothing to confirm for an account that already exists.
        QTest::newRow("taken address: accepted without challenge")
            << kDemo << kPassword << 200 << QJsonObject{{"status", "accepted"}};
        QTest::newRow("child") << QString::fromLatin1(demo::kChildEmail) << kPassword << 200
                               << QJsonObject{{"status", "parental_consent_required"}};
        // Seven characters with both letter cases and a digit, so length is the rule it breaks.
        QTest::newRow("weak password") << "fresh@velmarisa.example"
                                       << "short1A" << 400 << policy;
        QTest::newRow("malformed address")
            << "fresh.velmarisa.example" << kPassword << 400
            << QJsonObject{{"code", "INVALID_IDENTIFIER"}, {"message", "INVALID_IDENTIFIER"}};
    }
    void registrationOutcomes() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        const HttpAnswer reply =
            m_http->post(QStringLiteral("/v1/auth/register"),
                         {{"operation", "register"}, {"identifier", email}, {"password", password}});
        QCOMPARE(reply.status, status);
        // Comparing the whole object catches an extra field as well as a missing one, for instance
        // a challengeId given out for a taken address.
        QCOMPARE(reply.json, answer);
        // None of these outcomes may send mail, including the two that answer 200.
        QCOMPARE(m_service->mailbox().size(), 0);
    }

    void passwordPolicy_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("demo password") << kPassword << true;
        // Eleven letters and a digit make 12 characters, the shortest length accepted; the next
        // row drops one letter and fails.
        QTest::newRow("exactly 12") << "Abcdefghijk1" << true;
        QTest::newRow("11 characters") << "Abcdefghij1" << false;
        QTest::newRow("no digit") << "Abcdefghijkl" << false;
        QTest::newRow("no upper case") << "abcdefghijk1" << false;
        QTest::newRow("no lower case") << "ABCDEFGHIJK1" << false;
        QTest::newRow("Cyrillic letters") << "Пароль-длинный1" << true;
        QTest::newRow("Cyrillic without lower case") << "ПАРОЛЬ-ДЛИННЫЙ1" << false;
        // The only lower-case letter here is ё, which lies outside the Unicode run from а to я. A
        // check written as that range alone would miss it and refuse the password.
        QTest::newRow("Cyrillic ё is lower case") << "ЁЖИК-ВТУМАНЕё1" << true;
        QTest::newRow("digits only") << "123456789012" << false;
    }
    void passwordPolicy() {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // Calls the rule directly, without the service; registration and password reset are tested
        // elsewhere in this class for applying it.
        QCOMPARE(meetsPasswordPolicy(password), accepted);
    }

    void recoveryResetsPasswordAndEndsSessions() {
        const HttpAnswer signedIn = login(kDemo, kPassword);
        const HttpAnswer recovery = m_http->post(QStringLiteral("/v1/auth/recovery"),
                                                 {{"operation", "recover"}, {"identifier", kDemo}});
        QCOMPARE(recovery.status, 200);
        const QString challengeId = recovery.text("challengeId");
        const QList<MailMessage> mail = m_service->mailbox().messagesTo(kDemo);
        // Exactly one mail, marked as recovery, so the code taken from it cannot belong to some
        // other kind of challenge.
        QCOMPARE(mail.size(), 1);
        QCOMPARE(mail.first().purpose, "recovery");
        const QString code = mail.first().code;

        const QString newPassword = QStringLiteral("Sovsem-Novyi-2027");
        // The password is a parameter as well as the code, so that either can be wrong while the
        // other is right.
        const auto reset = [&](const QString& typed, const QString& password) {
            return m_http->post(QStringLiteral("/v1/auth/reset-password"),
                                {{"challengeId", challengeId}, {"code", typed}, {"newPassword", password}});
        };
        const QString wrong =
            code == QLatin1String("999999") ? QStringLiteral("999998") : QStringLiteral("999999");
        QCOMPARE(reset(wrong, newPassword).code(), "INVALID_OR_EXPIRED_CHALLENGE");
        // A weak password keeps the challenge, so the same code works with a better one.
        QCOMPARE(reset(code, QStringLiteral("weak")).code(), "PASSWORD_POLICY");
        const HttpAnswer done = reset(code, newPassword);
        QCOMPARE(done.status, 200);
        // The answer is an empty object without tokens: a reset does not sign anybody in.
        QCOMPARE(done.json, QJsonObject());

        // The reset ends sessions opened with the old password, then the old password stops
        // working and the new one starts to. All three are checked because each could fail alone.
        QCOMPARE(sessions(signedIn.text("accessToken")).code(), "INVALID_SESSION");
        QCOMPARE(login(kDemo, kPassword).code(), "INVALID_CREDENTIALS");
        QCOMPARE(login(kDemo, newPassword).status, 200);
        // A code that has done its work is spent, even for a different password that meets the
        // policy.
        QCOMPARE(reset(code, QStringLiteral("Another-Password-3")).code(), "INVALID_OR_EXPIRED_CHALLENGE");
    }

    void recoveryOfUnknownAddressRevealsNothing() {
        const HttpAnswer recovery =
            m_http->post(QStringLiteral("/v1/auth/recovery"),
                         {{"operation", "recover"}, {"identifier", "ghost@velmarisa.example"}});
        QCOMPARE(recovery.status, 200);
        // An unknown address still gets a challenge id, so the answer looks like that for a real
        // account. The difference shows only in the mailbox, which stays empty.
        QVERIFY(!recovery.text("challengeId").isEmpty());
        QCOMPARE(m_service->mailbox().size(), 0);
        QCOMPARE(
            m_http->get(QStringLiteral("/__dev/mailbox/last-code?address=ghost%40velmarisa.example")).status,
            404);
    }

    void failingDeliveryIsReported() {
        // The switch acts on mail sent after it, so it has to come before the registration. It
        // goes away with this test's service.
        QCOMPARE(m_http->post(QStringLiteral("/__dev/mailbox/delivery"), {{"failing", true}}).status, 200);
        const HttpAnswer reply = m_http->post(
            QStringLiteral("/v1/auth/register"),
            {{"operation", "register"}, {"identifier", "late@velmarisa.example"}, {"password", kPassword}});
        // The failure is reported as 502 instead of a normal acceptance, since otherwise the
        // player would wait for a code that was never sent.
        QCOMPARE(reply.status, 502);
        QCOMPARE(reply.code(), "VERIFICATION_DELIVERY_FAILED");
    }

    void sessionsPerDeviceAndRevocation() {
        const HttpAnswer first = login(kDemo, kPassword, kInstallA);
        const HttpAnswer replaced = login(kDemo, kPassword, kInstallA);
        // A new sign-in on the same installation replaces that installation's session.
        QCOMPARE(sessions(first.text("accessToken")).code(), "INVALID_SESSION");
        // A second installation gets a session beside the first one instead of replacing it.
        const HttpAnswer other = login(kDemo, kPassword, kInstallB);
        const QString token = replaced.text("accessToken");

        const QJsonArray listed = sessions(token).json.value("sessions").toArray();
        QCOMPARE(listed.size(), 4); // two seeded devices and the two installations
        // The session making the request is listed first, and the loop below checks that none of
        // the others claims to be the current one.
        const QJsonObject current = listed.first().toObject();
        QCOMPARE(current.value("sessionId").toString(), replaced.text("sessionId"));
        QCOMPARE(current.value("current").toBool(), true);
        QCOMPARE(current.value("platform").toString(), "windows");
        QCOMPARE(current.value("appVersion").toString(), "1.1.7");
        for (qsizetype i = 1; i < listed.size(); ++i)
            QCOMPARE(listed[i].toObject().value("current").toBool(), false);

        QCOMPARE(m_http->remove(QStringLiteral("/v1/auth/sessions/") + other.text("sessionId"), token).status,
                 200);
        // Revoking a session from another device stops its access token at once, without waiting
        // for it to expire.
        QCOMPARE(sessions(other.text("accessToken")).code(), "INVALID_SESSION");

        // Another account on the same installation id A. The demo session there must survive this,
        // as the calls with its token further down show: replacement is per account and
        // installation, not per installation alone.
        const HttpAnswer stranger = login(QString::fromLatin1(demo::kHighContrastEmail), kPassword);
        const HttpAnswer foreign =
            m_http->remove(QStringLiteral("/v1/auth/sessions/") + stranger.text("sessionId"), token);
        // A session of another account is answered as not found, not as forbidden, so the answer
        // does not confirm that the id exists. The check after it shows that the session was left
        // alone.
        QCOMPARE(foreign.status, 404);
        QCOMPARE(foreign.code(), "SESSION_NOT_FOUND");
        QCOMPARE(sessions(stranger.text("accessToken")).status, 200);

        const HttpAnswer endedOthers =
            m_http->post(QStringLiteral("/v1/auth/logout-all"), {{"keepCurrent", true}}, token);
        QCOMPARE(endedOthers.status, 200);
        // Of the four listed sessions, the one on installation B was already revoked and the
        // current one is kept, which leaves the two seeded devices to end.
        QCOMPARE(endedOthers.json.value("endedSessions").toInt(), 2);
        QCOMPARE(sessions(token).json.value("sessions").toArray().size(), 1);

        QCOMPARE(m_http->post(QStringLiteral("/v1/auth/logout"), {}, token).status, 200);
        QCOMPARE(sessions(token).code(), "INVALID_SESSION");
        // Logging out ends the session as a whole, so the refresh token that belongs to it is of
        // no more use than the access token.
        QCOMPARE(refresh(replaced.text("refreshToken"), kRequestA).code(), "INVALID_SESSION");
    }

    void logoutWorksWithExpiredAccessToken() {
        const HttpAnswer signedIn = login(kDemo, kPassword);
        QCOMPARE(m_service->expireAccessTokens(kDemo), 1);
        // An expired access token still identifies its session well enough to end it. Otherwise a
        // player would have to refresh first in order to sign out.
        QCOMPARE(m_http->post(QStringLiteral("/v1/auth/logout"), {}, signedIn.text("accessToken")).status,
                 200);
        QCOMPARE(refresh(signedIn.text("refreshToken"), kRequestA).code(), "INVALID_SESSION");
    }

    void emailChangeIsConfirmedWithCode() {
        const QString token = login(kDemo, kPassword).text("accessToken");
        const HttpAnswer settings = m_http->get(QStringLiteral("/v1/auth/access-settings"), token);
        QCOMPARE(settings.status, 200);
        // Compared as a whole, with the address already verified and no outside providers linked:
        // this is the state the change below starts from.
        QCOMPARE(settings.json,
                 (QJsonObject{{"emails", QJsonArray{QJsonObject{{"address", kDemo}, {"verified", true}}}},
                              {"hasPassword", true},
                              {"providers", QJsonArray()}}));

        const QString newAddress = QStringLiteral("alina@velmarisa.example");
        // Asks for the change under a given request id. The current password is needed although
        // the caller already holds a valid access token.
        const auto start = [&](const QString& requestId, const QString& currentPassword) {
            return m_http->post(QStringLiteral("/v1/auth/access-settings/start"),
                                {{"requestId", requestId},
                                 {"action", "EMAIL"},
                                 {"email", newAddress},
                                 {"currentPassword", currentPassword}},
                                token);
        };
        const HttpAnswer wrongPassword = start(kRequestA, QStringLiteral("Not-my-password-1"));
        // 403 and not 401: the session itself is fine, so the client should ask for the password
        // again and not treat the player as signed out.
        QCOMPARE(wrongPassword.status, 403);
        QCOMPARE(wrongPassword.code(), "INVALID_CREDENTIALS");

        // A new request id, because the one used with the wrong password belongs to a command that
        // has already been answered.
        const HttpAnswer started = start(kRequestB, kPassword);
        QCOMPARE(started.status, 200);
        // The hint keeps the first letter and the domain and hides the rest: alina becomes a***.
        QCOMPARE(started.text("destinationHint"), "a***@velmarisa.example");
        // A repeated command is answered again without a second e-mail.
        QCOMPARE(start(kRequestB, kPassword).text("actionToken"), started.text("actionToken"));
        QCOMPARE(m_service->mailbox().messagesTo(newAddress).size(), 1);

        const QString code = *m_service->lastMailedCode(newAddress);
        const auto confirm = [&](const QString& typed) {
            return m_http->post(QStringLiteral("/v1/auth/access-settings/confirm"),
                                {{"actionToken", started.text("actionToken")}, {"code", typed}}, token);
        };
        // Picks a code that differs from the mailed one in either case. After this wrong try the
        // right code still works, so one mistake does not end the change.
        const QString wrong =
            code == QLatin1String("123456") ? QStringLiteral("654321") : QStringLiteral("123456");
        QCOMPARE(confirm(wrong).code(), "INVALID_OR_EXPIRED_CHALLENGE");
        QCOMPARE(confirm(code).status, 200);
        QCOMPARE(m_http->get(QStringLiteral("/v1/auth/access-settings"), token)
                     .json.value("emails")
                     .toArray()
                     .first()
                     .toObject()
                     .value("address")
                     .toString(),
                 newAddress);
        // The change keeps the password but moves the sign-in: the new address works and the old
        // one is treated like an unknown address, not as an alias.
        QCOMPARE(login(newAddress, kPassword, kInstallB).status, 200);
        QCOMPARE(login(kDemo, kPassword, kInstallB).code(), "INVALID_CREDENTIALS");
    }

    void emailChangeToTakenAddressIsRefused() {
        const QString token = login(kDemo, kPassword).text("accessToken");
        const HttpAnswer refused = m_http->post(QStringLiteral("/v1/auth/access-settings/start"),
                                                {{"requestId", kRequestA},
                                                 {"action", "EMAIL"},
                                                 {"email", QString::fromLatin1(demo::kHighContrastEmail)},
                                                 {"currentPassword", kPassword}},
                                                token);
        // Unlike registration, which hides that an address is taken, this tells the signed-in
        // player so with a conflict. The current password is right here, so the address is the
        // reason for the refusal.
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.code(), "EMAIL_UNAVAILABLE");
    }

    // Every wrong shape is a 400-class answer with a code, never a success and never a crash.
    void malformedRequestsAreRefusedWithCode_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QByteArray json = "application/json";
        // Just the device member, without outer braces, so it can be joined to other fields inside
        // one object.
        const QByteArray dev = q("'device':{'installId':'") + QByteArray(48, 'a') +
                               q("','platform':'windows','appVersion':'1.1.7'}");
        const QString login = QStringLiteral("/v1/auth/login");
        const auto loginBody = [&](const QByteArray& fields) { return "{" + fields + "," + dev + "}"; };
        // A complete and correct set of login fields. Rows start from it and spoil one thing, so
        // the expected code can be put down to that one thing.
        const QByteArray goodLogin = q("'operation':'login','identifier':'demo@velmarisa.example',"
                                       "'password':'Velmarisa-2026!','audience':'player'");

        QTest::newRow("not JSON") << login << QByteArray("{operation:") << json << false << 400
                                  << "INVALID_JSON";
        // Valid JSON, but not an object, and answered with the same code as text that cannot be
        // parsed.
        QTest::newRow("array body") << login << QByteArray("[]") << json << false << 400 << "INVALID_JSON";
        // The body is correct, so the refusal rests on the header alone. The next row shows that a
        // parameter after the media type is allowed, and it is the one row that succeeds.
        QTest::newRow("text content type") << login << loginBody(goodLogin) << QByteArray("text/plain")
                                           << false << 415 << "UNSUPPORTED_MEDIA_TYPE";
        QTest::newRow("charset parameter is fine")
            << login << loginBody(goodLogin) << QByteArray("application/json; charset=utf-8") << false << 200
            << "";
        QTest::newRow("missing device")
            << login << "{" + goodLogin + "}" << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("password is a number")
            << login
            << loginBody(q("'operation':'login','identifier':'demo@velmarisa.example','password':7,'audience'"
                           ":'player'"))
            << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("wrong operation")
            << login
            << loginBody(q("'operation':'signin','identifier':'demo@velmarisa.example',"
                           "'password':'Velmarisa-2026!','audience':'player'"))
            << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("missing audience")
            << login
            << loginBody(q(
                   "'operation':'login','identifier':'demo@velmarisa.example','password':'Velmarisa-2026!'"))
            << json << false << 400 << "INVALID_REQUEST";
        // Unknown keys are refused, not ignored, so a client that adds a field needs a service
        // that knows it.
        QTest::newRow("unknown key") << login << loginBody(goodLogin + q(",'remember':true")) << json << false
                                     << 400 << "INVALID_REQUEST";
        QTest::newRow("install id not 48 hex digits")
            << login
            << "{" + goodLogin + q(",'device':{'installId':'ABC','platform':'windows','appVersion':'1.1.7'}}")
            << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("device without app version") << login
                                                    << "{" + goodLogin + q(",'device':{'installId':'") +
                                                           QByteArray(48, 'a') + q("','platform':'windows'}}")
                                                    << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("refresh id in upper case") << QString("/v1/auth/refresh")
                                                  << (q("{'operation':'refresh','refreshToken':'x','"
                                                        "requestId':'0F8FAD5B-D9CB-469F-A165-70867728950E'}"))
                                                  << json << false << 400 << "INVALID_REQUEST";
        // The third group starts with 1 where a version 4 UUID has a 4; the rest of the id is well
        // formed.
        QTest::newRow("refresh id not version 4") << QString("/v1/auth/refresh")
                                                  << (q("{'operation':'refresh','refreshToken':'x','"
                                                        "requestId':'0f8fad5b-d9cb-169f-a165-70867728950e'}"))
                                                  << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("reset without code") << QString("/v1/auth/reset-password")
                                            << (q("{'challengeId':'x','newPassword':'Velmarisa-2026!'}"))
                                            << json << false << 400 << "INVALID_REQUEST";
        QTest::newRow("recovery with register operation")
            << QString("/v1/auth/recovery")
            << (q("{'operation':'register','identifier':'demo@velmarisa.example'}")) << json << false << 400
            << "INVALID_REQUEST";
        QTest::newRow("unknown provider")
            << QString("/v1/auth/provider/challenge")
            << q("{'provider':'facebook','requestId':'0f8fad5b-d9cb-469f-a165-70867728950e',") + dev + "}"
            << json << false << 400 << "INVALID_REQUEST";
        // A key that is present with the value null is not treated as a missing key.
        QTest::newRow("null authorisation code")
            << QString("/v1/auth/provider/login")
            << q("{'provider':'google','requestId':'0f8fad5b-d9cb-469f-a165-70867728950e','challengeId':'c',"
                 "'identityToken':'t','authorizationCode':null,") +
                   dev + "}"
            << json << false << 400 << "INVALID_REQUEST";
        // The text 'true' is not converted to a boolean. A valid token is sent, so the refusal is
        // about the body and not about authorisation.
        QTest::newRow("keepCurrent as text")
            << QString("/v1/auth/logout-all") << (q("{'keepCurrent':'true'}")) << json << true << 400
            << "INVALID_REQUEST";
        QTest::newRow("logout with payload") << QString("/v1/auth/logout") << (q("{'everywhere':true}"))
                                             << json << true << 400 << "INVALID_REQUEST";
        QTest::newRow("logout without token") << QString("/v1/auth/logout") << QByteArray("{}") << json
                                              << false << 401 << "AUTHORIZATION_REQUIRED";
        // Login refuses a bearer token even when it is valid and the body is correct: a signed-in
        // client has to leave the header out.
        QTest::newRow("login with a bearer token")
            << login << loginBody(goodLogin) << json << true << 400 << "UNEXPECTED_AUTHORIZATION";
        QTest::newRow("access change without current password")
            << QString("/v1/auth/access-settings/start")
            << (q("{'requestId':'0f8fad5b-d9cb-469f-a165-70867728950e','action':'EMAIL','email':'x@y.example'"
                  "}"))
            << json << true << 400 << "INVALID_REQUEST";
        QTest::newRow("access change of unknown kind")
            << QString("/v1/auth/access-settings/start")
            << (q("{'requestId':'0f8fad5b-d9cb-469f-a165-70867728950e','action':'PHONE',"
                  "'currentPassword':'Velmarisa-2026!'}"))
            << json << true << 400 << "INVALID_REQUEST";
    }
    void malformedRequestsAreRefusedWithCode() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, bearer);
        QFETCH(int, status);
        QFETCH(QString, code);
        // The token comes from another installation, so a sign-in under test does not replace its session.
        const QString token = bearer ? login(kDemo, kPassword, kInstallB).text("accessToken") : QString();
        // Sent as raw bytes with the row's own content type, because the helper taking a JSON
        // object could not produce broken JSON or a different media type.
        const HttpAnswer answer = m_http->postRaw(path, body, contentType, token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
    }

    void playerVersionHeaderIsRequired() {
        // The client's default headers include the player version. With them cleared, even a
        // correct login is refused, so this is required before the credentials can count.
        m_http->defaultHeaders.clear();
        const HttpAnswer answer = login(kDemo, kPassword);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), "PLAYER_VERSION_REQUIRED");
    }
};

// No GUI application is created. The event loop of the core application is still there, and the
// HTTP exchange between client and service depends on it.
QTEST_GUILESS_MAIN(TestDevserviceAuth)
#include "test_devservice_auth.moc"
