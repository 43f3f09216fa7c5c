// The account access dialog against a scripted service: what each step sends and in which order, what is
// refused before any request, the message of every refusal, the request id of every press, and that no
// address, password or code reaches the diagnostics.
#include "diagnostics_capture.h"
#include "features/auth/account_access_dialog_state.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Tests use these constants both to script the stub's answer and to pick out the recorded
// requests, so both sides refer to one path.
const QString kStart = QStringLiteral("/v1/auth/access-settings/start");
const QString kConfirm = QStringLiteral("/v1/auth/access-settings/confirm");

// Gives the top-level keys of a JSON body in the order they were written. Each key is looked up as
// its quoted name plus a colon: {"requestId":"x","action":"EMAIL"} gives offsets 1 and 17, hence
// requestId, action, where QJsonObject would put action first. The body must be compact, with no
// space before a colon. Text inside a value cannot match by accident, because its quotes are
// escaped.
QStringList keysInOrder(const QByteArray& body) {
    // QJsonObject sorts its keys: read the order from the text itself.
    QStringList keys;
    // A body that is not a JSON object becomes an empty object here, so the result is an empty
    // list and the caller's comparison fails.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    QList<std::pair<qsizetype, QString>> positions;
    for (const QString& key : object.keys())
        positions.append({body.indexOf('"' + key.toUtf8() + "\":"), key});
    // Pairs compare by their first member, the byte offset, so the sort follows the text and not
    // the alphabet.
    std::sort(positions.begin(), positions.end());
    for (const auto& [position, key] : positions)
        keys.append(key);
    return keys;
}

} // namespace

// Every test drives the model the way the dialog would: set the fields, submit, wait until busy
// ends, then compare what the stub recorded with what the model shows. The service and the session
// are rebuilt for each test, so recorded requests and scripted answers never carry over from one
// test or data row to the next.
class TestAccountAccessDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // One provider serves the whole run. It is declared before the session that is built on it, so
    // it is destroyed after that session.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // The model gets a plain pointer to the session, so the session has to outlive it. That holds
    // because each test keeps its model in a local variable, and cleanup drops the session only
    // after the test function has returned.
    std::unique_ptr<AccountAccessDialogState> dialog(bool emailMode, bool asksCurrentPassword) {
        auto model = std::make_unique<AccountAccessDialogState>();
        model->setSession(m_session.get());
        model->begin(emailMode, asksCurrentPassword);
        return model;
    }

    // The defaults are values that later checks look for: action-1 has to come back in the confirm
    // request, and the masked address has to appear in the text of the code step.
    void answerStart(const QJsonObject& answer = {{"actionToken", "action-1"},
                                                  {"destinationHint", "a***@mail.example"}}) {
        m_service->on(kStart, StubService::Reply::json(200, answer));
    }

    // Takes the dialog through the first step to the code.
    static void reachCodeStep(AccountAccessDialogState& model) {
        // A successful start answer must be scripted before this is called. The answer arrives
        // through the event loop, so the step can be checked only after busy has dropped.
        model.submit();
        QTRY_VERIFY(!model.busy());
        QVERIFY(model.codeStep());
    }

private Q_SLOTS:
    // The service comes first because the session needs the port it listens on.
    void init() {
        m_service = std::make_unique<StubService>();
        m_session = testSession(m_service->port(), m_tokens);
    }
    // Reverse order of init: the session goes before the service it talks to.
    void cleanup() {
        m_session.reset();
        m_service.reset();
    }

    // The keys column is the exact order on the wire. The request id and the action come first,
    // the address follows in e-mail mode, and the current password is last when it is asked for.
    void firstStepSendsItsFieldsInOrder_data() {
        QTest::addColumn<bool>("emailMode");
        QTest::addColumn<bool>("asksCurrentPassword");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("e-mail with the current password")
            << true << true << QStringList{"requestId", "action", "email", "currentPassword"};
        QTest::newRow("e-mail of a provider account")
            << true << false << QStringList{"requestId", "action", "email"};
        // The test types an address and a current password in this row too; their absence from the
        // expected keys shows that fields which do not apply are left out of the request.
        QTest::newRow("first password") << false << false << QStringList{"requestId", "action"};
    }
    void firstStepSendsItsFieldsInOrder() {
        QFETCH(bool, emailMode);
        QFETCH(bool, asksCurrentPassword);
        QFETCH(QStringList, keys);
        answerStart();
        auto model = dialog(emailMode, asksCurrentPassword);
        QCOMPARE(model->title(),
                 emailMode ? QStringLiteral("Почта для входа") : QStringLiteral("Задать пароль"));
        QCOMPARE(model->primaryLabel(), QStringLiteral("Получить код"));
        // The two fields treat outer spaces differently. The address is trimmed before it is sent,
        // while the password goes out unchanged, since a space can be part of it.
        model->setEmail(QStringLiteral("  new@mail.example "));
        model->setCurrentPassword(QStringLiteral(" old secret "));
        model->submit();
        // Read before the event loop runs again, so submit itself must set the busy state and its
        // label, not the later answer.
        QVERIFY(model->busy());
        QCOMPARE(model->primaryLabel(), QStringLiteral("Проверяем…"));
        QTRY_VERIFY(!model->busy());

        const QList<StubService::Request> sent = m_service->requests(kStart);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(keysInOrder(sent[0].body), keys);
        const QJsonObject body = sent[0].json();
        QCOMPARE(body.value("action").toString(), emailMode ? "EMAIL" : "PASSWORD");
        // The token comes from the scripted provider through the session; the model is never given
        // one directly.
        QCOMPARE(sent[0].header("authorization"), QByteArray("Bearer token-1"));
        if (emailMode)
            QCOMPARE(body.value("email").toString(), "new@mail.example");
        if (asksCurrentPassword)
            QCOMPARE(body.value("currentPassword").toString(), " old secret ");
        // The id must be a version 4 UUID in lower case without braces: the third group starts
        // with 4 and the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(body.value("requestId").toString())
                    .hasMatch());

        // Once the first step succeeds, the current password is no longer needed and the model
        // drops it. After a refusal it stays, which everyRefusalHasItsMessage checks.
        QVERIFY(model->codeStep());
        QVERIFY(model->currentPassword().isEmpty());
        QCOMPARE(model->text(),
                 QStringLiteral("Введите код, отправленный на a***@mail.example. Он действует 15 минут."));
        QCOMPARE(model->primaryLabel(), QStringLiteral("Подтвердить"));
    }

    void secondStepWithoutAHintNamesYourMail() {
        // The hint is present but null, so the text has to fall back to a general wording and not
        // show an empty address.
        answerStart({{"actionToken", "action-1"}, {"destinationHint", QJsonValue::Null}});
        auto model = dialog(true, false);
        model->setEmail(QStringLiteral("new@mail.example"));
        reachCodeStep(*model);
        QCOMPARE(model->text(),
                 QStringLiteral("Введите код, отправленный на вашу почту. Он действует 15 минут."));
    }

    // An answer without an action token cannot lead to a code: the dialog stays at its first step.
    void anAnswerWithoutActionTokenFails() {
        answerStart({{"destinationHint", "a***@mail.example"}});
        auto model = dialog(true, false);
        model->submit();
        QTRY_VERIFY(!model->busy());
        QVERIFY(!model->codeStep());
        // The service sent no refusal code, so the expected text is whatever failureText gives for
        // an empty one.
        QCOMPARE(model->error(), AccountAccessDialogState::failureText({}));
    }

    void codeIsCheckedBeforeAnyRequest_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sent");
        // Six characters, but only five digits remain after trimming, so the length must be
        // checked on the trimmed text.
        QTest::newRow("five digits and a space") << "12345 " << false;
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("six digits among spaces") << " 123456 " << true;
        QTest::newRow("seven digits") << "1234567" << false;
        QTest::newRow("a letter") << "12345a" << false;
        // These are decimal digits in Unicode, so a check built on QChar::isDigit would let them
        // through. Only 0 to 9 may pass.
        QTest::newRow("digits of another script") << "١٢٣٤٥٦" << false;
        QTest::newRow("empty") << "" << false;
    }
    void codeIsCheckedBeforeAnyRequest() {
        QFETCH(QString, code);
        QFETCH(bool, sent);
        answerStart();
        // Scripted for the refused rows as well: a bad code that slipped through would be answered
        // with success and show up among the recorded requests.
        m_service->on(kConfirm, StubService::Reply::json(200, {}));
        auto model = dialog(true, false);
        model->setEmail(QStringLiteral("new@mail.example"));
        reachCodeStep(*model);
        // The spy has to be connected before submit, or it could miss the signal.
        QSignalSpy confirmed(model.get(), &AccountAccessDialogState::confirmed);
        model->setCode(code);
        model->submit();
        // A local refusal is complete when submit returns, so this branch checks without waiting:
        // the error is set, busy never began and nothing was sent.
        if (!sent) {
            QCOMPARE(model->error(), QStringLiteral("Введите 6 цифр из письма."));
            QVERIFY(!model->busy());
            QVERIFY(m_service->requests(kConfirm).isEmpty());
            return;
        }
        QTRY_COMPARE(confirmed.count(), 1);
        // The signal's argument tells which mode was confirmed: true for the address, false for
        // the password, as newPasswordRules checks.
        QCOMPARE(confirmed.at(0).at(0).toBool(), true);
        const QList<StubService::Request> requests = m_service->requests(kConfirm);
        QCOMPARE(requests.size(), 1);
        // In e-mail mode the new address is not repeated; the action token from the first answer
        // links the code to it.
        QCOMPARE(keysInOrder(requests[0].body), (QStringList{"actionToken", "code"}));
        QCOMPARE(requests[0].json().value("code").toString(), code.trimmed());
        QCOMPARE(requests[0].json().value("actionToken").toString(), "action-1");
    }

    // Each refused row breaks exactly one rule, so a lost check shows up as one failing row.
    // Velmaris202 has both cases and a digit but is 11 characters long; VelmarisaKey has 12 but no
    // digit. The Cyrillic rows show that case is judged beyond Latin letters.
    void newPasswordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Cyrillic, both cases and a digit, 12 characters") << "Ключ1секретА"
                                                                         << "Ключ1секретА" << true;
        QTest::newRow("Latin") << "Velmarisa2026"
                               << "Velmarisa2026" << true;
        QTest::newRow("repetition differs") << "Velmarisa2026"
                                            << "Velmarisa2027" << false;
        QTest::newRow("11 characters") << "Velmaris202"
                                       << "Velmaris202" << false;
        QTest::newRow("no digit") << "VelmarisaKey"
                                  << "VelmarisaKey" << false;
        QTest::newRow("no capital") << "velmarisa2026"
                                    << "velmarisa2026" << false;
        QTest::newRow("no small letter") << "ВЕЛМАРИСА2026"
                                         << "ВЕЛМАРИСА2026" << false;
    }
    void newPasswordRules() {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(bool, accepted);
        answerStart();
        m_service->on(kConfirm, StubService::Reply::json(200, {}));
        auto model = dialog(false, false);
        reachCodeStep(*model);
        QSignalSpy confirmed(model.get(), &AccountAccessDialogState::confirmed);
        // A valid code, so only the passwords can cause a refusal.
        model->setCode(QStringLiteral("123456"));
        model->setNewPassword(password);
        model->setRepeatedPassword(repeated);
        model->submit();
        if (!accepted) {
            // A mismatch and a weak password share this one message. It differs from the text for
            // the service's own PASSWORD_POLICY refusal.
            QCOMPARE(model->error(),
                     QStringLiteral("Пароли должны совпадать: минимум 12 символов, заглавная и "
                                    "строчная буквы и цифра."));
            QVERIFY(m_service->requests(kConfirm).isEmpty());
            return;
        }
        QTRY_COMPARE(confirmed.count(), 1);
        QCOMPARE(confirmed.at(0).at(0).toBool(), false);
        // value(0) yields a default request when the list is empty, so a missing request fails the
        // comparisons below and does not read out of range.
        const StubService::Request request = m_service->requests(kConfirm).value(0);
        QCOMPARE(keysInOrder(request.body), (QStringList{"actionToken", "code", "newPassword"}));
        QCOMPARE(request.json().value("newPassword").toString(), password);
    }

    void everyRefusalHasItsMessage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("provider login")
            << "RECENT_PROVIDER_LOGIN_REQUIRED"
            << "Для защиты аккаунта выйдите и снова войдите через Apple или Google, "
               "затем повторите в течение 5 минут.";
        QTest::newRow("verified e-mail") << "VERIFIED_EMAIL_REQUIRED"
                                         << "Сначала добавьте и подтвердите почту в разделе «Безопасность».";
        QTest::newRow("address taken")
            << "EMAIL_UNAVAILABLE"
            << "Этот адрес уже используется. Автоматически объединить аккаунты нельзя.";
        QTest::newRow("current password") << "INVALID_CREDENTIALS"
                                          << "Текущий пароль не подходит.";
        QTest::newRow("code") << "INVALID_OR_EXPIRED_CHALLENGE"
                              << "Код неверен, истёк или исчерпаны попытки. Закройте окно и запросите новый.";
        QTest::newRow("state changed") << "ACCESS_STATE_CHANGED"
                                       << "Данные входа изменились. Закройте окно и повторите запрос.";
        QTest::newRow("policy") << "PASSWORD_POLICY"
                                << "Пароль: минимум 12 символов, заглавная и строчная буквы и цифра.";
        // A code without a text of its own falls back to the general message, the same one a lost
        // connection gives.
        QTest::newRow("another code")
            << "RATE_LIMITED"
            << "Не удалось выполнить действие. Проверьте соединение и повторите попытку.";
    }
    void everyRefusalHasItsMessage() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        // Every row is served with status 409, so the message can depend only on the code in the
        // body.
        m_service->on(kStart, StubService::Reply::json(409, {{"code", code}}));
        auto model = dialog(true, true);
        model->setEmail(QStringLiteral("new@mail.example"));
        model->setCurrentPassword(QStringLiteral("typed"));
        model->submit();
        QTRY_VERIFY(!model->busy());
        QCOMPARE(model->error(), message);
        QVERIFY(!model->codeStep());
        // A refused first step keeps what was typed.
        QCOMPARE(model->currentPassword(), QStringLiteral("typed"));
    }

    void anUnreachableServiceHasTheGeneralMessage() {
        answerStart();
        auto model = dialog(false, false);
        reachCodeStep(*model);
        // The service stops only after the first step has succeeded, so the confirm request is the
        // one that fails.
        m_service->stop();
        QSignalSpy confirmed(model.get(), &AccountAccessDialogState::confirmed);
        model->setCode(QStringLiteral("123456"));
        model->setNewPassword(QStringLiteral("Velmarisa2026"));
        model->setRepeatedPassword(QStringLiteral("Velmarisa2026"));
        model->submit();
        QTRY_VERIFY(!model->busy());
        QCOMPARE(model->error(),
                 QStringLiteral("Не удалось выполнить действие. Проверьте соединение и повторите попытку."));
        QCOMPARE(confirmed.count(), 0);
    }

    void everyPressHasANewRequestIdAndBusyPressesAreIgnored() {
        m_service->on(kStart, StubService::Reply::json(429, {{"code", "RATE_LIMITED"}}));
        // The delay keeps the first request in flight while the second press happens.
        m_service->delay(kStart, 200);
        auto model = dialog(true, false);
        model->setEmail(QStringLiteral("new@mail.example"));
        model->submit();
        // This press must be dropped, not queued: the count is still 1 after busy has ended.
        model->submit();
        QTRY_VERIFY(!model->busy());
        QCOMPARE(m_service->requests(kStart).size(), 1);
        QVERIFY(!model->error().isEmpty());
        model->submit();
        // The error clears as the request starts.
        QVERIFY(model->error().isEmpty());
        QTRY_VERIFY(!model->busy());
        const QList<StubService::Request> sent = m_service->requests(kStart);
        QCOMPARE(sent.size(), 2);
        // A retry after a failure is a new request with its own id, not a repeat of the refused
        // one.
        QVERIFY(sent[0].json().value("requestId").toString() != sent[1].json().value("requestId").toString());
    }

    void beginStartsAfresh() {
        answerStart();
        auto model = dialog(true, false);
        model->setEmail(QStringLiteral("new@mail.example"));
        reachCodeStep(*model);
        // Two digits are refused locally, which leaves an error, a code, an address and the code
        // step behind for begin to clear.
        model->setCode(QStringLiteral("12"));
        model->submit();
        QVERIFY(!model->error().isEmpty());
        // Both flags are the opposite of the first begin, so neither check below can pass on a
        // leftover value.
        model->begin(false, true);
        QVERIFY(!model->codeStep());
        QVERIFY(model->email().isEmpty());
        QVERIFY(model->code().isEmpty());
        QVERIFY(model->error().isEmpty());
        QVERIFY(!model->emailMode());
        QVERIFY(model->asksCurrentPassword());
    }

    void noSecretReachesTheDiagnostics() {
        DiagnosticsCapture capture;
        QaDiagnostics::configure(localConfig(m_service->port()));
        answerStart();
        m_service->on(kConfirm, StubService::Reply::json(200, {}));
        auto model = dialog(false, true);
        model->setCurrentPassword(QStringLiteral("Old-Secret-1"));
        reachCodeStep(*model);
        QSignalSpy confirmed(model.get(), &AccountAccessDialogState::confirmed);
        model->setCode(QStringLiteral("654321"));
        model->setNewPassword(QStringLiteral("New-Secret-2026"));
        model->setRepeatedPassword(QStringLiteral("New-Secret-2026"));
        model->submit();
        QTRY_COMPARE(confirmed.count(), 1);
        // Guards the search below: with no request events captured, the absence of secrets would
        // prove nothing.
        QVERIFY(!capture.events(QStringLiteral("rest.request")).isEmpty());
        const QString all = capture.lines().join(u'\n');
        // The list mixes what the user typed with what came from the service and the token
        // provider. The secret doubles as the failure message, so a failing run names the value
        // that leaked.
        for (const char* secret :
             {"Old-Secret-1", "654321", "New-Secret-2026", "action-1", "token-1", "a***@mail.example"})
            QVERIFY2(!all.contains(QLatin1String(secret)), secret);
    }
};

// The model needs no widgets, so the run uses a core application without a GUI. The moc include
// after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestAccountAccessDialog)
#include "test_account_access_dialog.moc"
