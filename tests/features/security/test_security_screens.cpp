// The security, settings and support screens against a scripted service: what the security screen reads
// from its three answers and when it loads, its commands with their busy flags and messages, what a settings
// save sends and applies, and the keys that make repeated requests recognisable.
#include "arena_preferences.h"
#include "features/security/k4_security_screen_state.h"
#include "features/security/k4_settings_screen_state.h"
#include "features/security/k4_support_screen_state.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// The paths serve twice: to script an answer and to look up the requests that arrived. A single
// session is addressed by appending its id, as in "/v1/auth/sessions/s-2".
const QString kSessions = QStringLiteral("/v1/auth/sessions");
const QString kAccess = QStringLiteral("/v1/auth/access-settings");
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kChangePassword = QStringLiteral("/v1/auth/change-password");
const QString kLogoutAll = QStringLiteral("/v1/auth/logout-all");
const QString kSettings = QStringLiteral("/v1/player/settings");
const QString kDeletion = QStringLiteral("/v1/player/account-deletion-request");
const QString kFeedback = QStringLiteral("/v1/player/feedback");

// Text that does not parse gives an empty object and no failure, so a mistyped literal acts like
// the answer {}.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The two rows take different ways to a name: the first label only repeats its platform and gives
// way to a general name, while the second is the user's own and is kept without its outer spaces.
const char* const kTwoSessions = R"({"sessions":[
    {"sessionId":"s-1","current":true,"deviceLabel":"Windows","platform":"windows","appVersion":"1.1.7"},
    {"sessionId":"s-2","current":false,"deviceLabel":" Рабочий ноутбук ","platform":"linux","appVersion":"1.1.6"}]})";
const char* const kWithEmail = R"({"emails":[{"address":"anna@mail.example","verified":true},
    {"address":"old@mail.example","verified":false}],"hasPassword":true,"providers":["google","apple"]})";
// Whether an identifier is confirmed follows from verifiedAt: a time stamp means yes, null means
// no.
const char* const kPhoneProfile = R"({"privateAccount":{"identifiers":[
    {"kind":"PHONE","displayHint":"+7 *** ***-12-34","verifiedAt":"2026-01-02T10:00:00Z"},
    {"kind":"EMAIL","displayHint":"a***@mail.example","verifiedAt":null}]}})";

} // namespace

// Each test scripts answers on a local stub service, drives one screen model through a session
// that points at it, and then compares both the model and the requests the service recorded.
// Security tests usually go through answer() and loadedSecurity(), and the settings and support
// tests through screen(). Commands run asynchronously: busy flags are checked right after the
// call, results after a wait.
class TestSecurityScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // One provider serves all the tests, while the service and the session are made anew for each.
    // Being declared before m_session, it is also destroyed after it.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // Scripts the three answers that one load of the security screen needs. The default profile is
    // an empty object, which lists no identifiers. Calling on() again for a path replaces its
    // answer, and the failure and reload tests build on that.
    void answer(const char* sessions, const char* access, const char* profile = "{}") {
        m_service->on(kSessions, StubService::Reply::json(200, object(sessions)));
        m_service->on(kAccess, StubService::Reply::json(200, object(access)));
        m_service->on(kProfile, StubService::Reply::json(200, object(profile)));
    }

    // A security screen whose first load has ended.
    std::unique_ptr<K4SecurityScreenState> loadedSecurity() {
        auto model = std::make_unique<K4SecurityScreenState>();
        model->setSession(m_session.get());
        // A minute is far longer than a test runs, so a notice cannot expire before it is
        // compared.
        model->setNoticeMs(60'000);
        model->load();
        // On failure QTRY_VERIFY executes a bare return, which does not compile in a function that
        // returns a value, hence the void lambda. After a timeout the model is still returned and
        // the failure is recorded. The state must be Loading by the time load() returns, or the
        // wait would end before the answers came.
        [&] { QTRY_VERIFY(model->state() != K4SecurityScreenState::State::Loading); }();
        return model;
    }

    // Prepares a model with its session and a long notice time but loads nothing, which is enough
    // for the settings and support screens.
    template <typename Model> std::unique_ptr<Model> screen() {
        auto model = std::make_unique<Model>();
        model->setSession(m_session.get());
        model->setNoticeMs(60'000);
        return model;
    }

private Q_SLOTS:
    void init() {
        // The service has to exist first, because the session is built with its port. A new
        // service also starts with no recorded requests, so the tests can count from zero.
        m_service = std::make_unique<StubService>();
        m_session = testSession(m_service->port(), m_tokens);
    }
    void cleanup() {
        // Taken down in the reverse order of init(), so the session is gone before the service it
        // talks to.
        m_session.reset();
        m_service.reset();
    }

    void deviceLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("platformName");
        // The label says no more than the platform, compared without regard to case, so the
        // general name replaces it.
        QTest::newRow("label equal to the platform") << "Windows"
                                                     << "windows"
                                                     << "Компьютер Windows"
                                                     << "Windows";
        QTest::newRow("own label, trimmed") << "  Ноутбук Анны "
                                            << "windows"
                                            << "Ноутбук Анны"
                                            << "Windows";
        // A label of spaces counts as none. The platform "IOS" is recognised in any case, and the
        // device name "iPhone" differs from the platform name "iOS".
        QTest::newRow("blank label on iOS") << "   "
                                            << "IOS"
                                            << "iPhone"
                                            << "iOS";
        QTest::newRow("no label on Android") << ""
                                             << "Android"
                                             << "Android-смартфон"
                                             << "Android";
        // An unknown platform keeps its name as it was sent, but the device itself gets the
        // general word.
        QTest::newRow("unknown platform") << ""
                                          << "linux"
                                          << "Устройство"
                                          << "linux";
        // The comparison with the platform also applies to platforms without a known name: "Linux"
        // repeats "linux" and is dropped rather than shown.
        QTest::newRow("label equal to an unknown platform") << "Linux"
                                                            << "linux"
                                                            << "Устройство"
                                                            << "linux";
        QTest::newRow("no platform") << ""
                                     << ""
                                     << "Устройство"
                                     << "";
    }
    void deviceLabels() {
        QFETCH(QString, label);
        QFETCH(QString, platform);
        QFETCH(QString, expected);
        QFETCH(QString, platformName);
        QCOMPARE(deviceLabel(label, platform), expected);
        // The qualified name is needed because QFETCH has declared a local variable platformName
        // that hides the function.
        QCOMPARE(velmarisa::platformName(platform), platformName);
    }

    void providerNames_data() {
        QTest::addColumn<QStringList>("providers");
        QTest::addColumn<QString>("expected");
        // Without providers the whole text is empty, with no "Подключено:" left standing alone.
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("in the given order") << QStringList{"google", "apple"} << "Подключено: Google, Apple";
        QTest::newRow("another provider as it is") << QStringList{"apple", "vk"} << "Подключено: Apple, vk";
    }
    void providerNames() {
        QFETCH(QStringList, providers);
        QFETCH(QString, expected);
        QCOMPARE(providersText(providers), expected);
    }

    void loadFillsTheScreen() {
        answer(kTwoSessions, kWithEmail, kPhoneProfile);
        auto model = loadedSecurity();
        // The testers check the models for consistent rows, indexes and parents, and stay attached
        // until the test ends.
        QAbstractItemModelTester sessionsTester(model->sessions());
        QAbstractItemModelTester emailsTester(model->emails());
        QCOMPARE(model->state(), K4SecurityScreenState::State::Ready);
        // value(0) gives a default request if none arrived, so a request that was not sent fails
        // the comparison instead of reading past the end of the list.
        for (const QString& path : {kSessions, kAccess, kProfile})
            QCOMPARE(m_service->requests(path).value(0).header("authorization"),
                     QByteArray("Bearer token-1"));

        const QList<SessionRow>& sessions = model->sessions()->rows();
        QCOMPARE(sessions.size(), 2);
        // The last field joins the platform name and the version: "Windows" and "1.1.7" become
        // "Windows · версия 1.1.7".
        QCOMPARE(sessions[0], (SessionRow{"s-1", true, "Компьютер Windows", "Windows · версия 1.1.7"}));
        QCOMPARE(sessions[1], (SessionRow{"s-2", false, "Рабочий ноутбук", "linux · версия 1.1.6"}));
        const QList<EmailRow>& emails = model->emails()->rows();
        QCOMPARE(emails.size(), 2);
        QCOMPARE(emails[0], (EmailRow{"anna@mail.example", true, "Почта подтверждена"}));
        QCOMPARE(emails[1].status, QStringLiteral("Почта не подтверждена"));
        QCOMPARE(model->providersText(), QStringLiteral("Подключено: Google, Apple"));
        QCOMPARE(model->emailActionText(), QStringLiteral("Изменить почту"));
        QVERIFY(model->hasPassword());
        // With an address, the identifiers stay hidden even though the profile lists some.
        QVERIFY(!model->showIdentifiers());
    }

    void anAccountWithoutEmailShowsItsIdentifiers() {
        // An empty address list is what switches the screen over: the action offers to add an
        // address and the identifiers from the profile appear.
        answer(kTwoSessions, R"({"emails":[],"hasPassword":false,"providers":["apple"]})", kPhoneProfile);
        auto model = loadedSecurity();
        QAbstractItemModelTester identifiersTester(model->identifiers());
        QVERIFY(!model->hasEmail());
        QCOMPARE(model->emailActionText(), QStringLiteral("Добавить почту"));
        QVERIFY(model->showIdentifiers());
        QVERIFY(!model->hasPassword());
        const QList<IdentifierRow>& rows = model->identifiers()->rows();
        QCOMPARE(rows.size(), 2);
        // The first field is true for the PHONE kind and false for EMAIL. The third follows
        // verifiedAt, which is null in the second row.
        QCOMPARE(rows[0], (IdentifierRow{true, "+7 *** ***-12-34", true, "Подтверждено"}));
        QCOMPARE(rows[1], (IdentifierRow{false, "a***@mail.example", false, "Не подтверждено"}));
    }

    void noAddressAndNoIdentifiersShowsNoCard() {
        // Here emails is a string, hasPassword is a string, privateAccount is an array and
        // providers is absent. Each is read as missing, and the load still ends in Ready.
        answer(kTwoSessions, R"({"emails":"none","hasPassword":"true"})", R"({"privateAccount":[]})");
        auto model = loadedSecurity();
        QCOMPARE(model->state(), K4SecurityScreenState::State::Ready);
        QVERIFY(!model->hasEmail());
        QVERIFY(!model->showIdentifiers());
        QVERIFY(model->providersText().isEmpty());
        // Only exactly true counts as a password.
        QVERIFY(!model->hasPassword());
    }

    // The load needs all three answers: each row breaks one of them and leaves the other two good.
    void anyFailedRequestFailsTheLoad_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("sessions") << kSessions;
        QTest::newRow("access settings") << kAccess;
        QTest::newRow("profile") << kProfile;
    }
    void anyFailedRequestFailsTheLoad() {
        QFETCH(QString, failing);
        answer(kTwoSessions, kWithEmail);
        // Set after answer(), because the later answer for a path is the one that counts.
        m_service->on(failing, StubService::Reply::json(500, {}));
        auto model = loadedSecurity();
        QCOMPARE(model->state(), K4SecurityScreenState::State::Failed);
        // "Повторить" loads again.
        answer(kTwoSessions, kWithEmail);
        model->load();
        QTRY_COMPARE(model->state(), K4SecurityScreenState::State::Ready);
    }

    void aReloadKeepsTheContentUntilItsAnswer() {
        answer(kTwoSessions, kWithEmail);
        auto model = loadedSecurity();
        // The new answer has one session where the screen shows two, so the row count tells
        // whether the old or the new content is visible.
        m_service->on(kSessions, StubService::Reply::json(200, object(R"({"sessions":[
            {"sessionId":"s-1","current":true,"platform":"windows","appVersion":"1.1.7"}]})")));
        m_service->delay(kSessions, 300);
        model->load();
        // After 100 ms the answer, held back for 300 ms, is still on its way. The state must be
        // Ready and not Loading, with both old rows in place.
        QTest::qWait(100);
        QCOMPARE(model->state(), K4SecurityScreenState::State::Ready);
        QCOMPARE(model->sessions()->rowCount(), 2);
        QTRY_COMPARE(model->sessions()->rowCount(), 1);
    }

    void aFailedSessionCommandTellsSoAndFreesTheButtons_data() {
        QTest::addColumn<bool>("single");
        QTest::newRow("one session") << true;
        QTest::newRow("every other session") << false;
    }
    // Ending one session and ending all the others share one busy flag. Each data row starts one
    // command and presses the other while the first is running, so the lock is tested in both
    // directions.
    void aFailedSessionCommandTellsSoAndFreesTheButtons() {
        QFETCH(bool, single);
        answer(kTwoSessions, kWithEmail);
        m_service->on(kSessions + "/s-2", StubService::Reply::json(500, {}));
        m_service->on(kLogoutAll, StubService::Reply::json(500, {{"code", "SERVER_ERROR"}}));
        auto model = loadedSecurity();
        // Counted after the first load, so that any further load shows up as a difference.
        const qsizetype loads = m_service->requests(kSessions).size();
        if (single) {
            model->endSession(QStringLiteral("s-2"));
            // Checked without waiting, so the flag must be set before the command returns.
            // Otherwise the next press could still get through.
            QVERIFY(model->sessionsBusy());
            model->endOtherSessions();
        } else {
            model->endOtherSessions();
            QVERIFY(model->sessionsBusy());
            model->endSession(QStringLiteral("s-2"));
        }
        QTRY_VERIFY(!model->sessionsBusy());
        QCOMPARE(model->notice(), QStringLiteral("Не удалось завершить сессии. Попробуйте ещё раз."));
        // The second press while busy was ignored, and nothing loaded again.
        QCOMPARE(m_service->requests(kSessions + "/s-2").size(), single ? 1 : 0);
        QCOMPARE(m_service->requests(kLogoutAll).size(), single ? 0 : 1);
        QCOMPARE(m_service->requests(kSessions).size(), loads);
    }

    void anEndedSessionReloadsTheScreen() {
        answer(kTwoSessions, kWithEmail);
        // A 204 answer without a body counts as success.
        m_service->on(kSessions + "/s-2", StubService::Reply{204, {}, {}});
        auto model = loadedSecurity();
        // The shorter list is scripted only after the first load has ended, so a single row proves
        // that the screen asked again.
        m_service->on(kSessions, StubService::Reply::json(200, object(R"({"sessions":[
            {"sessionId":"s-1","current":true,"platform":"windows","appVersion":"1.1.7"}]})")));
        model->endSession(QStringLiteral("s-2"));
        QTRY_COMPARE(model->sessions()->rowCount(), 1);
        QCOMPARE(m_service->requests(kSessions + "/s-2").value(0).method, QByteArray("DELETE"));
        // By the time the new row count shows, the buttons must be free again. Success raises no
        // notice, since the shorter list speaks for itself.
        QVERIFY(!model->sessionsBusy());
        QVERIFY(model->notice().isEmpty());
    }

    void passwordChange_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("accepted") << 200 << "Пароль изменён" << true;
        QTest::newRow("refused") << 400 << "Проверьте текущий и новый пароль" << false;
    }
    void passwordChange() {
        QFETCH(int, status);
        QFETCH(QString, notice);
        QFETCH(bool, cleared);
        answer(kTwoSessions, kWithEmail);
        m_service->on(kChangePassword, StubService::Reply::json(status, {{"code", "INVALID_CREDENTIALS"}}));
        auto model = loadedSecurity();
        const qsizetype loads = m_service->requests(kSessions).size();
        // The spaces around "old" and the short new password are deliberate: both would come out
        // differently if this side trimmed or checked them.
        model->setCurrentPassword(QStringLiteral(" old "));
        model->setNewPassword(QStringLiteral("short"));
        model->changePassword();
        QVERIFY(model->passwordBusy());
        QTRY_VERIFY(!model->passwordBusy());
        // Sent as typed: no trimming and no checks on this side.
        const QJsonObject body = m_service->requests(kChangePassword).value(0).json();
        QCOMPARE(body.value("currentPassword").toString(), " old ");
        QCOMPARE(body.value("newPassword").toString(), "short");
        QCOMPARE(model->notice(), notice);
        // Both fields are emptied after success and kept after a refusal, so the user can correct
        // them without typing everything again.
        QCOMPARE(model->currentPassword().isEmpty(), cleared);
        QCOMPARE(model->newPassword().isEmpty(), cleared);
        // An accepted change starts one more load, which has to be waited for because its request
        // goes out later. After a refusal the count must stay as it was.
        if (cleared)
            QTRY_COMPARE(m_service->requests(kSessions).size(), loads + 1);
        else
            QCOMPARE(m_service->requests(kSessions).size(), loads);
    }

    void aConfirmedAccessChangeReloadsWithItsMessage_data() {
        QTest::addColumn<bool>("emailMode");
        QTest::addColumn<QString>("notice");
        QTest::newRow("e-mail") << true << "Почта подтверждена и сохранена";
        QTest::newRow("password") << false << "Пароль задан. Можно входить по почте в тот же аккаунт.";
    }
    void aConfirmedAccessChangeReloadsWithItsMessage() {
        QFETCH(bool, emailMode);
        QFETCH(QString, notice);
        answer(kTwoSessions, kWithEmail);
        auto model = loadedSecurity();
        // The access settings are counted this time, as they hold the address and the password
        // flag that such a change affects.
        const qsizetype loads = m_service->requests(kAccess).size();
        model->accessChanged(emailMode);
        // The message is there at once, before the reload is answered.
        QCOMPARE(model->notice(), notice);
        QTRY_COMPARE(m_service->requests(kAccess).size(), loads + 1);
    }

    void switchesStartFromTheSettings_data() {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<bool>("highContrast");
        QTest::newRow("no settings") << QVariantMap{} << false << false;
        QTest::newRow("both true") << QVariantMap{{"reducedMotion", true}, {"highContrast", true}} << true
                                   << true;
        // QVariant::toBool() would accept both values, so this row fails if the switches are read
        // by plain conversion.
        QTest::newRow("only exactly true")
            << QVariantMap{{"reducedMotion", "true"}, {"highContrast", 1}} << false << false;
    }
    void switchesStartFromTheSettings() {
        QFETCH(QVariantMap, settings);
        QFETCH(bool, reducedMotion);
        QFETCH(bool, highContrast);
        auto model = screen<K4SettingsScreenState>();
        // Both switches are off until settings arrive.
        QVERIFY(!model->reducedMotion() && !model->highContrast());
        model->setSettings(settings);
        QCOMPARE(model->reducedMotion(), reducedMotion);
        QCOMPARE(model->highContrast(), highContrast);
    }

    void aSaveAppliesOnlyWhenAccepted_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("service unavailable") << false;
    }
    void aSaveAppliesOnlyWhenAccepted() {
        QFETCH(bool, accepted);
        m_service->on(kSettings, StubService::Reply::json(accepted ? 200 : 503, {}));
        // Declared before the model that gets a pointer to it, so it is destroyed after the model.
        ArenaPreferences preferences;
        auto model = screen<K4SettingsScreenState>();
        model->setPreferences(&preferences);
        model->setHighContrast(true);
        // Moving a switch changes only the screen.
        QVERIFY(!preferences.highContrast());
        model->save();
        QVERIFY(model->saving());
        QTRY_VERIFY(!model->saving());
        const StubService::Request request = m_service->requests(kSettings).value(0);
        QCOMPARE(request.method, QByteArray("PATCH"));
        // The whole body is compared, and key order does not matter for JSON objects. The locale
        // and the text scale are sent although the test sets neither, and the untouched switch
        // goes along as false.
        QCOMPARE(request.json(), object(R"({"locale":"ru","reducedMotion":false,"highContrast":true,
                                            "textScale":"SYSTEM"})"));
        // The preferences follow the answer: 200 turns high contrast on, and 503 leaves it off
        // although the switch on the screen was moved.
        QCOMPARE(preferences.highContrast(), accepted);
        QVERIFY(!preferences.reducedMotion());
        QCOMPARE(model->notice(),
                 accepted ? QStringLiteral("Настройки сохранены")
                          : QStringLiteral("Не удалось сохранить настройки. Попробуйте ещё раз."));
    }

    void theDeletionKeyIsTheSameForEveryAttempt() {
        m_service->on(kDeletion, StubService::Reply::json(503, {}));
        auto model = screen<K4SettingsScreenState>();
        // The key exists before the first request: "delete-" followed by at least 16 digits.
        QVERIFY(QRegularExpression("^delete-[0-9]{16,}$").match(model->deletionKey()).hasMatch());
        model->requestDeletion();
        QVERIFY(model->deleting());
        // Pressed while the first request is still running, this call must send nothing.
        model->requestDeletion();
        QTRY_VERIFY(!model->deleting());
        QCOMPARE(model->notice(),
                 QStringLiteral("Запрос не подтверждён. Проверьте подключение и повторите."));
        m_service->on(kDeletion, StubService::Reply::json(202, {}));
        model->requestDeletion();
        QTRY_VERIFY(!model->deleting());
        QCOMPARE(model->notice(), QStringLiteral("Запрос на удаление принят"));
        const QList<StubService::Request> sent = m_service->requests(kDeletion);
        // Three calls but two requests: the one refused with 503 and the one accepted with 202.
        // The press in between left no trace.
        QCOMPARE(sent.size(), 2);
        // Both attempts carry the key that the model still holds at the end, so the service can
        // recognise the second as a repeat of the first.
        for (const StubService::Request& request : sent)
            QCOMPARE(request.json().value("idempotencyKey").toString(), model->deletionKey());
    }

    void feedbackKeysFollowTheText() {
        m_service->on(kFeedback, StubService::Reply::json(503, {}));
        auto model = screen<K4SupportScreenState>();
        QSignalSpy sent(model.get(), &K4SupportScreenState::sent);
        // A message of spaces alone is empty once trimmed, so send() neither becomes busy nor
        // sends a request.
        model->setMessage(QStringLiteral("   "));
        model->send();
        QVERIFY(!model->sending());
        QVERIFY(m_service->requests(kFeedback).isEmpty());

        model->setMessage(QStringLiteral(" Не открывается турнир "));
        model->send();
        QTRY_VERIFY(!model->sending());
        QCOMPARE(model->notice(),
                 QStringLiteral("Сообщение не отправлено. Текст сохранён — попробуйте ещё раз."));
        // After a failure the field keeps the text as typed, outer spaces included, although the
        // request carried it trimmed.
        QCOMPARE(model->message(), QStringLiteral(" Не открывается турнир "));
        // The same trimmed text again: the same key.
        model->setMessage(QStringLiteral("Не открывается турнир"));
        model->send();
        QTRY_VERIFY(!model->sending());
        // Changed wording makes it a different message, so it needs a new key. With the old one it
        // could be taken for a repeat of the earlier message.
        model->setMessage(QStringLiteral("Не открывается турнир «Весна»"));
        m_service->on(kFeedback, StubService::Reply::json(201, {}));
        model->send();
        // A total of 1 after three attempts also shows that the two failed ones did not emit the
        // signal.
        QTRY_COMPARE(sent.count(), 1);

        const QList<StubService::Request> requests = m_service->requests(kFeedback);
        QCOMPARE(requests.size(), 3);
        const QString first = requests[0].json().value("idempotencyKey").toString();
        QVERIFY(QRegularExpression("^feedback-[0-9]{16,}$").match(first).hasMatch());
        // The spaces dropped between the first two attempts do not count as a change, because the
        // key follows the trimmed text.
        QCOMPARE(requests[1].json().value("idempotencyKey").toString(), first);
        QVERIFY(requests[2].json().value("idempotencyKey").toString() != first);
        QCOMPARE(requests[0].json().value("message").toString(), QStringLiteral("Не открывается турнир"));
        // The test chooses no category, so this is the one sent by default.
        QCOMPARE(requests[2].json().value("category").toString(), QStringLiteral("OTHER"));
    }

    void aMessageIsCutAtItsLimit() {
        auto model = screen<K4SupportScreenState>();
        // Ten characters over the limit. The letter takes one UTF-16 unit, so size() counts
        // letters and exactly ten of them are cut.
        model->setMessage(QString(K4SupportScreenState::kMaximumLength + 10, u'я'));
        QCOMPARE(model->message().size(), K4SupportScreenState::kMaximumLength);
    }
};

// The stub service and the waits need an event loop, which a core application provides without any
// GUI.
QTEST_GUILESS_MAIN(TestSecurityScreens)
#include "test_security_screens.moc"
