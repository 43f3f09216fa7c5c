// The family client and its screens against a scripted service: how the family API reads answers and
// refusals, the sentences of every code, the creation and edit forms with their checks and request ids,
// the code dialog, the dashboard and the child screen, and the guardian's permission decisions.
#include "await_task.h"
#include "features/family/child_forms.h"
#include "features/family/child_history_state.h"
#include "features/family/create_child_dialog_state.h"
#include "features/family/family_api.h"
#include "features/family/family_child_screen_state.h"
#include "features/family/family_screen_state.h"
#include "features/family/family_status_copy.h"
#include "features/family/guardian_permission_screen_state.h"
#include "navigation/navigator.h"
#include "network/api_failures.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_config.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// The paths do not share one prefix: the record, contact and confirm calls sit under v2, history
// and unlink do not, and the permission belongs to the player routes. A stub registered under the
// wrong prefix would not answer the client.
const QString kChildren = QStringLiteral("/v1/family/v2/children");
const QString kChild = QStringLiteral("/v1/family/v2/children/c-1");
const QString kContact = QStringLiteral("/v1/family/v2/children/c-1/contact");
const QString kConfirm = QStringLiteral("/v1/family/v2/children/c-1/contact/confirm");
const QString kHistory = QStringLiteral("/v1/family/children/c-1/history");
const QString kUnlink = QStringLiteral("/v1/family/children/c-1/unlink");
const QString kPermission = QStringLiteral("/v1/player/family/children/c-1/participation-permission");
// The sentence for any code that has no wording of its own. Several tests expect it where the
// client drops or cannot read the service's code.
const QString kFallback =
    QStringLiteral("Не удалось выполнить действие. Проверьте данные и соединение, затем повторите.");

// Text that does not parse gives an empty object instead of an error, so a typo in a literal shows
// up later as missing fields.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Sends the bytes as they are, for answers that are arrays, plain text, broken JSON or empty,
// which the JSON helper of the stub cannot express from an object.
StubService::Reply raw(int status, const QByteArray& body) {
    return {status, body};
}

// Revision 4 is what the edit form must send back. The unconfirmed contact, the missing league and
// the allowed participation each lead to a different status line in childScreenReadsTheRecord.
const char* const kOverview = R"({"displayName":"Маша Смирнова","firstName":"Маша","lastName":"Смирнова",
    "city":"Казань","dateOfBirth":"2013-09-01","revision":4,"contactVerified":false,"contactHint":"m***@mail.example",
    "profileComplete":true,"status":"ACTIVE","permission":{"participationAllowed":true},"league":null})";
// The guardian's own permission is off while the child is eligible all the same, which separates
// the two flags: eligibility alone must not offer a revoke. The photo flag is on so that the box
// starts ticked.
const char* const kPermissionState = R"({"enabled":true,"canGrant":true,"reason":null,"linkVersion":3,
    "ownPermission":{"participationAllowed":false,"publicPhotoAllowed":true},
    "eligibility":{"participationAllowed":true},
    "policy":{"text":"Я разрешаю участие.","version":"p-2","digest":"abc"}})";

} // namespace

// Each test scripts the stub's answers by path, drives a screen model through its setters and
// actions, and then reads its properties and the requests the stub recorded. Answers arrive
// through the event loop, so results that depend on one are awaited with QTRY macros, while checks
// made before sending can be read at once.
class TestFamilyScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // Not rebuilt in init(), so the same provider serves all tests, while the service and the
    // session are new each time.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // The port is read on each call, because every test has its own stub service.
    FamilyApi api() { return FamilyApi(localConfig(m_service->port()), testHttp()); }

    // Sets what the screens and dialogs have in common, so Model needs all three setters. The
    // notice time of 60'000 is far above the 5000 ms that QTRY macros wait by default, which keeps
    // notices from expiring before a test reads them.
    template <typename Model> std::unique_ptr<Model> model() {
        auto made = std::make_unique<Model>();
        made->setSession(m_session.get());
        made->setChildId(QStringLiteral("c-1"));
        made->setNoticeMs(60'000);
        return made;
    }

    // A creation form with valid input.
    std::unique_ptr<CreateChildDialogState> filledCreation() {
        // The blanks around the name and the address are deliberate: creationChecks expects them
        // to be gone from the request, and repeatedCreationKeepsItsRequestId expects them to
        // remain in the field.
        auto form = model<CreateChildDialogState>();
        form->setChildName(QStringLiteral(" Лиза Смирнова "));
        form->setCity(QStringLiteral("Казань"));
        form->setEmail(QStringLiteral(" liza@mail.example "));
        form->setPassword(QStringLiteral("Rybka-2026-ok"));
        // The month counts from 1: these arguments must reach the service as "2016-05-20".
        form->pickBirthDate(2016, 5, 20);
        return form;
    }

    // Registers the state, loads the screen and waits until it is ready. The load counts as one
    // request to kPermission, which grantNeedsTheBoxAndSendsThePolicy relies on when it checks
    // that no second one follows.
    std::unique_ptr<GuardianPermissionScreenState> loadedPermission(const char* state = kPermissionState) {
        m_service->on(kPermission, StubService::Reply::json(200, object(state)));
        auto screen = model<GuardianPermissionScreenState>();
        screen->load();
        // QTRY_COMPARE contains a plain return, which does not compile in a function that returns
        // a value, hence the lambda. A failure is recorded but leaves just the lambda, so the
        // screen is still returned.
        [&] { QTRY_COMPARE(screen->state(), GuardianPermissionScreenState::State::Ready); }();
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so requests
    // counted in one row do not carry over to the next.
    void init() {
        m_service = std::make_unique<StubService>();
        m_session = testSession(m_service->port(), m_tokens);
    }
    // Takes things down in the reverse of init(): the session was built for the service's port, so
    // it goes first.
    void cleanup() {
        m_session.reset();
        m_service.reset();
    }

    // The match is exact. Both the birth date and the profile code of the parent lead to one
    // sentence, and unknown, lower-case or empty codes lead to the fallback.
    void statusCopyOfEveryCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        const QString parentProfile = "Сначала заполните имя, город и дату рождения в своём профиле.";
        QTest::newRow("parent account") << "PARENT_ACCOUNT_REQUIRED"
                                        << "Войдите в свой постоянный взрослый аккаунт.";
        QTest::newRow("parent birth date") << "PARENT_BIRTH_DATE_REQUIRED" << parentProfile;
        QTest::newRow("parent profile") << "PARENT_PROFILE_INCOMPLETE" << parentProfile;
        QTest::newRow("parent adult") << "PARENT_MUST_BE_ADULT"
                                      << "Семейным кабинетом может управлять родитель от 18 лет.";
        QTest::newRow("parent verification")
            << "PARENT_VERIFICATION_REQUIRED"
            << "Нужен действующий взрослый аккаунт с подтверждённой почтой. Проверьте свой профиль и вход.";
        QTest::newRow("child adult")
            << "CHILD_ALREADY_ADULT"
            << "Родительский доступ завершён: игрок совершеннолетний или требуется проверка даты рождения.";
        QTest::newRow("scope") << "PARENT_SCOPE_DENIED"
                               << "Нет разрешения на управление этим профилем. Обратитесь в поддержку.";
        QTest::newRow("changed") << "CHILD_PROFILE_CHANGED"
                                 << "Анкета уже изменилась. Обновите экран перед сохранением.";
        QTest::newRow("identifier")
            << "IDENTIFIER_ALREADY_REGISTERED"
            << "Эта почта уже используется. Не создавайте дубликат; обратитесь в поддержку для привязки.";
        QTest::newRow("age") << "CHILD_AGE_6_TO_17_REQUIRED"
                             << "Для детского аккаунта нужен возраст от 6 до 17 лет включительно.";
        QTest::newRow("code")
            << "INVALID_VERIFICATION_CODE"
            << "Код неверный, истёк или уже использован. Проверьте код либо запросите новый.";
        QTest::newRow("rate") << "RATE_LIMITED"
                              << "Слишком много попыток. Попробуйте позже.";
        QTest::newRow("password") << "PASSWORD_POLICY"
                                  << "Пароль: от 12 символов, строчные и заглавные буквы, цифра.";
        QTest::newRow("delivery")
            << "VERIFICATION_DELIVERY_UNAVAILABLE"
            << "Письмо пока не удалось отправить. Анкета сохранена; повторите отправку позже.";
        QTest::newRow("update") << "FAMILY_APP_UPDATE_REQUIRED"
                                << "Обновите приложение для нового семейного кабинета.";
        // This is the code the client itself reports when it cannot read a refusal, as
        // lenientReading shows. It has no sentence of its own.
        QTest::newRow("family error") << "FAMILY_ERROR" << kFallback;
        QTest::newRow("lower case is another code") << "rate_limited" << kFallback;
        QTest::newRow("free text") << "Something broke" << kFallback;
        QTest::newRow("empty") << "" << kFallback;
    }
    void statusCopyOfEveryCode() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(familyStatusCopy(code), text);
    }

    // The permission screen words the same codes differently from familyStatusCopy, so the two
    // tables must not be merged. PARENT_PROFILE_INCOMPLETE has its own sentence there but falls to
    // the general one here.
    void guardianRefusals_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("birth date") << "PARENT_BIRTH_DATE_REQUIRED"
                                    << "Сначала укажите дату рождения в своём профиле.";
        QTest::newRow("adult")
            << "PARENT_MUST_BE_ADULT"
            << "Подтверждение доступно только совершеннолетнему родителю или законному представителю.";
        QTest::newRow("verification") << "PARENT_VERIFICATION_REQUIRED"
                                      << "Сначала подтвердите адрес своего аккаунта.";
        QTest::newRow("child birth date")
            << "CHILD_BIRTH_DATE_REQUIRED"
            << "Для ребёнка не указана дата рождения. Обратитесь к администратору.";
        QTest::newRow("child adult") << "CHILD_ALREADY_ADULT"
                                     << "Игрок уже совершеннолетний. Подтверждение участия ему не требуется.";
        QTest::newRow("scope") << "PARENT_SCOPE_DENIED"
                               << "У вашего аккаунта нет права управлять профилем ребёнка.";
        QTest::newRow("other") << "PARENT_PROFILE_INCOMPLETE"
                               << "Сейчас подтверждение недоступно. Обратитесь к администратору.";
    }
    void guardianRefusals() {
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QCOMPARE(guardianRefusalText(reason), text);
    }

    // How each kind of operation reads a refusal or an odd answer.
    void lenientReading_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code"); // empty: success
        // Status 200 is not enough: an overview that is not a JSON object is a failure too.
        QTest::newRow("overview not an object") << "overview" << 200 << QByteArray("[1]") << "FAMILY_ERROR";
        QTest::newRow("overview not JSON") << "overview" << 200 << QByteArray("<html>") << "FAMILY_ERROR";
        QTest::newRow("overview refused with code")
            << "overview" << 403 << QByteArray(R"({"code":"PARENT_SCOPE_DENIED"})") << "PARENT_SCOPE_DENIED";
        QTest::newRow("update with code")
            << "update" << 409 << QByteArray(R"({"code":"CHILD_PROFILE_CHANGED"})")
            << "CHILD_PROFILE_CHANGED";
        // The message stands in when the code is null, provided that it looks like a code itself.
        QTest::newRow("message when code is null")
            << "update" << 422 << QByteArray(R"({"code":null,"message":"PASSWORD_POLICY"})")
            << "PASSWORD_POLICY";
        // Outside creation, a digit makes a code unreadable. Lower-case letters do the same in the
        // next row.
        QTest::newRow("code with a digit")
            << "update" << 409 << QByteArray(R"({"code":"ERROR_2"})") << "FAMILY_ERROR";
        QTest::newRow("lower-case code")
            << "update" << 409 << QByteArray(R"({"code":"Changed"})") << "FAMILY_ERROR";
        QTest::newRow("refusal without JSON") << "children" << 500 << QByteArray("oops") << "FAMILY_ERROR";
        QTest::newRow("children answered") << "children" << 200 << QByteArray(R"({"children":[]})") << "";
        // Creation is the looser reader: it passes on whatever text it finds, even with blanks,
        // lower case or digits. The stricter reading would turn this into FAMILY_ERROR.
        QTest::newRow("creation keeps free text")
            << "create" << 400 << QByteArray(R"({"code":"bad input 2"})") << "bad input 2";
        QTest::newRow("creation message")
            << "create" << 400 << QByteArray(R"({"message":"Too young"})") << "Too young";
        // A code that is a number is skipped in favour of the message. That message contains
        // digits, so it survives because creation does not apply the strict pattern.
        QTest::newRow("creation numeric code")
            << "create" << 400 << QByteArray(R"({"code":7,"message":"CHILD_AGE_6_TO_17_REQUIRED"})")
            << "CHILD_AGE_6_TO_17_REQUIRED";
        QTest::newRow("creation not JSON") << "create" << 502 << QByteArray("gateway") << "FAMILY_ERROR";
        // Unlink and history look at the status alone. Even a well-formed code in the body is
        // dropped, so their screens show the general sentence.
        QTest::newRow("unlink refused whatever the body")
            << "unlink" << 409 << QByteArray(R"({"code":"PARENT_SCOPE_DENIED"})") << "FAMILY_ERROR";
        // An empty body is a valid success for unlink; it must not be parsed as JSON.
        QTest::newRow("unlink done") << "unlink" << 204 << QByteArray() << "";
        QTest::newRow("history refused")
            << "history" << 403 << QByteArray(R"({"code":"PARENT_SCOPE_DENIED"})") << "FAMILY_ERROR";
        // A permission change accepts the message as a code but keeps the strict pattern, so
        // "POLICY_CHANGED" passes and the text "policy changed" in the next row does not.
        QTest::newRow("permission change refused")
            << "grant" << 409 << QByteArray(R"({"message":"POLICY_CHANGED"})") << "POLICY_CHANGED";
        QTest::newRow("permission change refused, free text")
            << "grant" << 409 << QByteArray(R"({"code":"policy changed"})") << "FAMILY_ERROR";
    }
    void lenientReading() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        // The same answer is registered on all five paths, so the row need not know which path its
        // operation calls.
        for (const QString& path : {kChildren, kChild, kHistory, kUnlink, kPermission + "/grant"})
            m_service->on(path, raw(status, body));
        FamilyApi family = api();
        QString failure;
        // The code stays empty when nothing is thrown, which matches the empty column for success.
        // An exception of another type is not caught here and fails the test.
        try {
            if (operation == "overview")
                testing::awaitTask(family.overview("c-1", "t"));
            else if (operation == "update")
                testing::awaitTask(family.updateChild("c-1", "t", {}));
            else if (operation == "children")
                testing::awaitTask(family.children("t"));
            else if (operation == "create")
                testing::awaitTask(family.createChild("t", {}));
            else if (operation == "unlink")
                testing::awaitTask(family.unlink("c-1", "t"));
            else if (operation == "history")
                testing::awaitTask(family.history("c-1", "t"));
            else
                testing::awaitTask(family.changeParticipationPermission("c-1", "t", "grant", {}));
        } catch (const FamilyFailure& refused) {
            failure = refused.code();
        }
        QCOMPARE(failure, code);
    }

    // An id may contain a slash, so it must be encoded: "a/b" has to leave as a%2Fb, or it would
    // address another path. The test also fixes which headers go with a read and which with a
    // change.
    void requestsCarryTheirHeadersAndPaths() {
        // However the stub decodes the path, the request must arrive as one segment.
        for (const char* path : {"/v1/family/v2/children/a%2Fb", "/v1/family/v2/children/a/b"})
            m_service->on(path, StubService::Reply::json(200, {}));
        m_service->on(kChildren, StubService::Reply::json(201, {{"childId", "c-9"}}));
        m_service->on(kUnlink, raw(200, {}));
        FamilyApi family = api();
        testing::awaitTask(family.overview("a/b", "tok"));
        // The fields are filled by position: city, birth date, name, address, password, request
        // id. All are text, so two swapped values would still compile; the comparison by key below
        // is what catches that.
        const QJsonObject created = testing::awaitTask(family.createChild(
            "tok", {"Казань", "2016-05-20", "Лиза Смирнова", "liza@mail.example", "Rybka-2026-ok", "r-1"}));
        QCOMPARE(created.value("childId"), QJsonValue("c-9"));
        testing::awaitTask(family.unlink("c-1", "tok"));

        const QList<StubService::Request> sent = m_service->requests();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].target, QByteArray("/v1/family/v2/children/a%2Fb"));
        QCOMPARE(sent[0].header("authorization"), QByteArray("Bearer tok"));
        // A read carries no x-request-id. The creation and the unlink below do.
        QVERIFY(sent[0].header("x-request-id").isEmpty());
        QCOMPARE(sent[1].json(), (QJsonObject{{"displayName", "Лиза Смирнова"},
                                              {"identifier", "liza@mail.example"},
                                              {"password", "Rybka-2026-ok"},
                                              {"dateOfBirth", "2016-05-20"},
                                              {"city", "Казань"},
                                              {"requestId", "r-1"}}));
        QVERIFY(sent[1].header("content-type").startsWith("application/json"));
        // This header is separate from the requestId in the body, which stays "r-1". The anchors
        // demand digits from start to end, at least 16 of them.
        QVERIFY(QRegularExpression("\\A[0-9]{16,}\\z")
                    .match(QString::fromLatin1(sent[1].header("x-request-id")))
                    .hasMatch());
        // Unlink has nothing to say but still sends an empty JSON object, not an empty body.
        QCOMPARE(sent[2].body, QByteArray("{}"));
        QVERIFY(!sent[2].header("x-request-id").isEmpty());
    }

    // Each row changes one field of a valid form, so the error can come from that field alone. An
    // empty error means that the form must be sent.
    void creationChecks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error"); // empty: sent
        const QString name = "Укажите имя ребёнка.";
        const QString email = "Для входа ребёнка укажите адрес электронной почты, не телефон.";
        const QString password = "Пароль: от 12 символов, строчные и заглавные буквы, цифра.";
        // The placeholder is recognised after trimming, so blanks around it do not get it through.
        QTest::newRow("placeholder name") << "name"
                                          << " Участник " << name;
        QTest::newRow("one letter") << "name"
                                    << "Л" << name;
        // Three characters as typed but one after trimming, and the trimmed length is what counts.
        QTest::newRow("short city") << "city"
                                    << " К "
                                    << "Укажите город ребёнка.";
        QTest::newRow("phone") << "email"
                               << "+79001234567" << email;
        QTest::newRow("blank inside") << "email"
                                      << "li za@mail.example" << email;
        QTest::newRow("no dot after at") << "email"
                                         << "liza@mail" << email;
        QTest::newRow("dot last") << "email"
                                  << "liza@mail." << email;
        QTest::newRow("dot first") << "email"
                                   << "liza@.example" << email;
        QTest::newRow("two at signs") << "email"
                                      << "li@za@mail.example" << email;
        // Twelve characters with lower case and a digit, so the missing capital is the one reason
        // to refuse.
        QTest::newRow("no upper case") << "password"
                                       << "abcdefghijk1" << password;
        // Ten letters and a digit make 11, one short of the minimum, with all the other conditions
        // met.
        QTest::newRow("eleven characters") << "password"
                                           << "Abcdefghij1" << password;
        QTest::newRow("no digit") << "password"
                                  << "Abcdefghijkl" << password;
        // Nine Cyrillic letters plus "Q12" make exactly 12. The lower-case part is Cyrillic alone,
        // so letter case must be judged for all alphabets and not just for a to z.
        QTest::newRow("cyrillic lower, latin upper") << "password"
                                                     << "щукаможетQ12"
                                                     << "";
        QTest::newRow("no birth date") << "birth"
                                       << ""
                                       << "Выберите дату рождения ребёнка.";
        QTest::newRow("valid") << ""
                               << ""
                               << "";
    }
    void creationChecks() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        m_service->on(kChildren, StubService::Reply::json(201, {{"childId", "c-1"}}));
        auto form = filledCreation();
        if (field == "name")
            form->setChildName(value);
        else if (field == "city")
            form->setCity(value);
        else if (field == "email")
            form->setEmail(value);
        else if (field == "password")
            form->setPassword(value);
        else if (field == "birth")
            form->setBirthDate(value);
        // The spy is connected before submit(), so the signal cannot be missed.
        QSignalSpy created(form.get(), &CreateChildDialogState::created);
        form->submit();
        if (!error.isEmpty()) {
            QCOMPARE(form->error(), error);
            QVERIFY(!form->busy());
            // Gives the event loop time to deliver a request. Without the wait, the empty list
            // would prove nothing, since a request sent by mistake might not have arrived yet.
            QTest::qWait(20);
            QVERIFY(m_service->requests().isEmpty());
            return;
        }
        // busy is set inside submit(), before any answer can arrive.
        QVERIFY(form->busy());
        QTRY_COMPARE(created.size(), 1);
        QCOMPARE(created.at(0).at(0).toString(), QStringLiteral("c-1"));
        // The password is not kept once the account exists.
        QVERIFY(form->password().isEmpty());
        const QJsonObject body = m_service->requests(kChildren).at(0).json();
        // The field keeps the blanks as typed and the request carries the trimmed name.
        QCOMPARE(body.value("displayName"), QJsonValue(form->childName().trimmed()));
        QCOMPARE(body.value("identifier"), QJsonValue("liza@mail.example"));
        QCOMPARE(body.value("dateOfBirth"), QJsonValue("2016-05-20"));
    }

    // A retry with the same input must reuse its request id, so that it can be recognised as the
    // same creation; any changed input needs a new one. The body "down" is not JSON, hence the
    // fallback sentence.
    void repeatedCreationKeepsItsRequestId() {
        m_service->on(kChildren, raw(503, "down"));
        auto form = filledCreation();
        form->submit();
        QTRY_VERIFY(!form->busy());
        QCOMPARE(form->error(), kFallback);
        form->submit();
        // The service sees a request before the form has handled the answer, so the test waits for
        // the count and then for busy to clear before it goes on.
        QTRY_COMPARE(m_service->requests(kChildren).size(), 2);
        QTRY_VERIFY(!form->busy());
        // A changed password is another input.
        form->setPassword(QStringLiteral("Rybka-2026-ok2"));
        form->submit();
        QTRY_COMPARE(m_service->requests(kChildren).size(), 3);
        const QList<StubService::Request> sent = m_service->requests(kChildren);
        QCOMPARE(sent[1].json().value("requestId"), sent[0].json().value("requestId"));
        QVERIFY(sent[2].json().value("requestId") != sent[0].json().value("requestId"));
        // Failed attempts leave the field as typed; trimming applies to the request alone.
        QCOMPARE(form->childName(), QStringLiteral(" Лиза Смирнова "));
    }

    // Separates two kinds of failure: a refusal shows the sentence of its code, and a service that
    // does not answer shows a sentence about the connection.
    void creationRefusalsAndLostConnection() {
        m_service->on(kChildren, StubService::Reply::json(409, {{"code", "IDENTIFIER_ALREADY_REGISTERED"}}));
        auto form = filledCreation();
        form->submit();
        QTRY_VERIFY(!form->busy());
        QCOMPARE(form->error(), familyStatusCopy("IDENTIFIER_ALREADY_REGISTERED"));
        // With the stub stopped, the second submit gets no HTTP answer at all, so there is no code
        // to look up.
        m_service->stop();
        form->submit();
        QTRY_VERIFY(!form->busy());
        QCOMPARE(form->error(), QStringLiteral("Не удалось связаться с сервером. Попробуйте ещё раз."));
    }

    // The code is trimmed first and must then be exactly six digits. "12a456" has the right length
    // and still fails because of the letter.
    void contactCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: refused before sending
        QTest::newRow("five digits") << "12345"
                                     << "";
        QTest::newRow("a letter") << "12a456"
                                  << "";
        QTest::newRow("spaces around") << " 123456 "
                                       << "123456";
    }
    void contactCode() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        m_service->on(kConfirm, StubService::Reply::json(200, object(kOverview)));
        auto dialog = model<ChildContactDialogState>();
        dialog->setChallengeId("ch-1");
        dialog->setCode(typed);
        QSignalSpy confirmed(dialog.get(), &ChildContactDialogState::confirmed);
        dialog->confirm();
        // The refusal is set inside confirm(), so it is read without waiting; the short wait then
        // shows that nothing was sent.
        if (sent.isEmpty()) {
            QCOMPARE(dialog->error(), QStringLiteral("Введите 6 цифр из письма."));
            QTest::qWait(20);
            QVERIFY(m_service->requests().isEmpty());
            return;
        }
        QTRY_COMPARE(confirmed.size(), 1);
        QCOMPARE(m_service->requests(kConfirm).at(0).json(),
                 (QJsonObject{{"challengeId", "ch-1"}, {"code", sent}}));
    }

    // The typed code passes the local check of six digits, so this sentence can come only from the
    // service's 400 answer.
    void wrongCodeShowsItsSentence() {
        m_service->on(kConfirm, StubService::Reply::json(400, {{"code", "INVALID_VERIFICATION_CODE"}}));
        auto dialog = model<ChildContactDialogState>();
        dialog->setCode("654321");
        dialog->confirm();
        QTRY_VERIFY(!dialog->busy());
        QCOMPARE(
            dialog->error(),
            QStringLiteral("Код неверный, истёк или уже использован. Проверьте код либо запросите новый."));
    }

    // The revision from the loaded overview goes back as expectedRevision, which lets the service
    // refuse an edit of an outdated record. Saving the same input again keeps the request id, even
    // after that refusal.
    void editSendsTheRevisionAndKeepsItsRequestId() {
        m_service->on(kChild, StubService::Reply::json(409, {{"code", "CHILD_PROFILE_CHANGED"}}));
        auto dialog = model<EditChildDialogState>();
        dialog->setOverview(object(kOverview));
        QCOMPARE(dialog->firstName(), QStringLiteral("Маша"));
        // A changed city with blanks around it: the request must carry the trimmed text, while the
        // names that were not touched still arrive in full.
        dialog->setCity(QStringLiteral(" Самара "));
        dialog->save();
        QTRY_VERIFY(!dialog->busy());
        QCOMPARE(dialog->error(), QStringLiteral("Анкета уже изменилась. Обновите экран перед сохранением."));
        dialog->save();
        QTRY_COMPARE(m_service->requests(kChild).size(), 2);
        const QJsonObject first = m_service->requests(kChild).at(0).json();
        QCOMPARE(first.value("expectedRevision"), QJsonValue(4));
        QCOMPARE(first.value("displayName"), QJsonValue("Маша Смирнова"));
        QCOMPARE(first.value("city"), QJsonValue("Самара"));
        QCOMPARE(m_service->requests(kChild).at(1).json().value("requestId"), first.value("requestId"));
    }

    // One sentence covers all three mistakes. The last row has a blank city, which counts as empty
    // after trimming.
    void editRefusesPlaceholderNames_data() {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("city");
        QTest::newRow("placeholder") << "Участник"
                                     << "Казань";
        QTest::newRow("one letter") << "М"
                                    << "Казань";
        QTest::newRow("no city") << "Маша"
                                 << " ";
    }
    // The check runs inside save(), so the error is there at once and busy stays off.
    void editRefusesPlaceholderNames() {
        QFETCH(QString, firstName);
        QFETCH(QString, city);
        auto dialog = model<EditChildDialogState>();
        dialog->setOverview(object(kOverview));
        dialog->setFirstName(firstName);
        dialog->setCity(city);
        dialog->save();
        QCOMPARE(dialog->error(), QStringLiteral("Укажите имя, фамилию и город ребёнка."));
        QVERIFY(!dialog->busy());
    }

    // The reason in the context explains why no child can be added, while the reason on a child
    // replaces the detail line of that row. The two are independent of each other.
    void dashboardShowsWhyNoChildCanBeAdded() {
        m_service->on(kChildren, StubService::Reply::json(200, object(R"({
            "context":{"canCreate":false,"reason":"PARENT_MUST_BE_ADULT"},
            "children":[{"childId":"c-1","displayName":"Маша","restrictedReason":null},
                        {"childId":"c-2","displayName":"Петя","restrictedReason":"CHILD_ALREADY_ADULT"}]})")));
        FamilyScreenState screen;
        screen.setSession(m_session.get());
        // Watches the model through the load and the failed reload below, and reports rows or
        // signals that break the rules for item models.
        QAbstractItemModelTester tester(screen.children());
        screen.load();
        QTRY_COMPARE(screen.state(), FamilyScreenState::State::Ready);
        QVERIFY(!screen.canCreate());
        QCOMPARE(screen.createNotice(),
                 QStringLiteral("Семейным кабинетом может управлять родитель от 18 лет."));
        const QList<FamilyChildRow>& rows = screen.children()->rows();
        QCOMPARE(rows.size(), 2);
        // A null restrictedReason gives the ordinary detail line; the second child has a reason
        // and shows its sentence instead.
        QCOMPARE(rows[0], (FamilyChildRow{"c-1", "Маша", "Анкета · разрешения · результаты", false}));
        QCOMPARE(rows[1].detail, familyStatusCopy("CHILD_ALREADY_ADULT"));

        // A failed reload keeps nothing of a half answer: the failure panel.
        m_service->on(kChildren, raw(500, "{}"));
        screen.load();
        QTRY_COMPARE(screen.state(), FamilyScreenState::State::Failed);
    }

    // canCreate is the text "yes", not a boolean, and must not count as permission. No reason
    // comes with it, so the notice uses the fallback instead of staying empty.
    void dashboardWithoutReasonShowsTheFallback() {
        m_service->on(kChildren, StubService::Reply::json(
                                     200, object(R"({"context":{"canCreate":"yes"},"children":[]})")));
        FamilyScreenState screen;
        screen.setSession(m_session.get());
        screen.load();
        QTRY_COMPARE(screen.state(), FamilyScreenState::State::Ready);
        QVERIFY(!screen.canCreate());
        QCOMPARE(screen.createNotice(), kFallback);
        QVERIFY(!screen.hasChildren());
    }

    // All lines are derived from kOverview. A null league gets a sentence of its own rather than
    // an empty line, and contactVerified being false turns the contact status into a request to
    // act.
    void childScreenReadsTheRecord() {
        m_service->on(kChild, StubService::Reply::json(200, object(kOverview)));
        auto screen = model<FamilyChildScreenState>();
        screen->load();
        QTRY_COMPARE(screen->state(), FamilyChildScreenState::State::Ready);
        QCOMPARE(screen->cityLine(), QStringLiteral("Город: Казань"));
        QCOMPARE(screen->birthLine(), QStringLiteral("Дата рождения: 2013-09-01"));
        QCOMPARE(screen->leagueLine(), QStringLiteral("Лига пока не определена"));
        QCOMPARE(screen->profileStatus(), QStringLiteral("Заполнена"));
        QCOMPARE(screen->contactStatus(), QStringLiteral("Подтвердите адрес кодом из письма"));
        QCOMPARE(screen->permissionStatus(), QStringLiteral("Есть действующее разрешение"));
        QCOMPARE(screen->accountStatus(), QStringLiteral("Активен"));
    }

    // This refusal keeps its code, so the screen can name the reason. Compare
    // unlinkClosesTheChildScreen, where the same code is lost.
    void childScreenFailureNamesTheReason() {
        m_service->on(kChild, StubService::Reply::json(403, {{"code", "PARENT_SCOPE_DENIED"}}));
        auto screen = model<FamilyChildScreenState>();
        screen->load();
        QTRY_COMPARE(screen->state(), FamilyChildScreenState::State::Failed);
        QCOMPARE(screen->failureText(),
                 QStringLiteral("Нет разрешения на управление этим профилем. Обратитесь в поддержку."));
        // The guardian who lost access can still remove the link.
        m_service->on(kUnlink, raw(200, "{}"));
        // Unlinking must work from the failed state, so it cannot depend on a loaded record.
        screen->unlink();
        QTRY_COMPARE(m_service->requests(kUnlink).size(), 1);
    }

    // A page opened from a family screen: the screen loads again once the page has closed, not before.
    void reloadsOnReturn_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("the family list after a child screen") << "family";
        QTest::newRow("the child after its permission screen") << "child";
    }
    void reloadsOnReturn() {
        QFETCH(QString, screen);
        // An empty object is enough for the family list to become ready, with no children in it.
        m_service->on(kChildren, StubService::Reply::json(200, {}));
        m_service->on(kChild, StubService::Reply::json(200, object(kOverview)));
        Navigator navigator;
        // Both routes are registered with a placeholder page. No QML is loaded: the test watches
        // the navigator's signal.
        for (const char* route : {"familyChild", "guardianPermission"})
            navigator.addRoute(QString::fromLatin1(route), QUrl(QStringLiteral("qrc:/Placeholder.qml")));
        QSignalSpy pushed(&navigator, &Navigator::pushRequested);
        const bool family = screen == "family";
        // Both models are built but just one loads, so the request count for the path belongs to
        // the screen under test.
        auto list = model<FamilyScreenState>();
        auto child = model<FamilyChildScreenState>();
        const QString path = family ? kChildren : kChild;
        if (family) {
            list->setNavigator(&navigator);
            list->load();
            QTRY_COMPARE(list->state(), FamilyScreenState::State::Ready);
            list->openChild(QStringLiteral("c-1"));
        } else {
            child->setNavigator(&navigator);
            child->load();
            QTRY_COMPARE(child->state(), FamilyChildScreenState::State::Ready);
            child->openPermission();
        }
        // The second argument of the signal holds the page's parameters. The child screen passes
        // the name along with the id; for the family list only the id is checked.
        QCOMPARE(pushed.size(), 1);
        const QVariantMap arguments = pushed.at(0).at(1).toMap();
        QCOMPARE(arguments.value("childId").toString(), QStringLiteral("c-1"));
        if (!family)
            QCOMPARE(arguments.value("childName").toString(), QStringLiteral("Маша Смирнова"));
        // The page is still open here. The wait shows that opening it causes no reload: the count
        // stays at 1 and rises to 2 after back().
        QTest::qWait(20);
        QCOMPARE(m_service->requests(path).size(), 1);
        navigator.back();
        QTRY_COMPARE(m_service->requests(path).size(), 2);
    }

    // Starts at depth 2, the first page plus the child screen. A refused unlink must leave the
    // screen open so that its notice can be read; a successful one closes it.
    void unlinkClosesTheChildScreen() {
        m_service->on(kChild, StubService::Reply::json(200, object(kOverview)));
        m_service->on(kUnlink, raw(409, R"({"code":"PARENT_SCOPE_DENIED"})"));
        Navigator navigator;
        navigator.addRoute(QStringLiteral("familyChild"), QUrl(QStringLiteral("qrc:/Placeholder.qml")));
        navigator.open(QStringLiteral("familyChild"));
        auto child = model<FamilyChildScreenState>();
        child->setNavigator(&navigator);
        child->unlink();
        QVERIFY(child->busy());
        QTRY_VERIFY(!child->busy());
        // The body names PARENT_SCOPE_DENIED, but unlink reports FAMILY_ERROR for any refusal, so
        // the general sentence is expected.
        QCOMPARE(child->notice(), kFallback);
        QCOMPARE(navigator.depth(), 2);
        m_service->on(kUnlink, raw(200, "{}"));
        child->unlink();
        QTRY_COMPARE(navigator.depth(), 1);
    }

    // The service decides what follows: a contact that is already confirmed just needs fresh data,
    // and a mailed code needs the dialog with its challenge id.
    void contactCheck_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("already confirmed: reload only") << QByteArray(R"({"verified":true})") << false;
        QTest::newRow("code mailed") << QByteArray(R"({"verified":false,"challengeId":"ch-7"})") << true;
    }
    void contactCheck() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, dialog);
        m_service->on(kChild, StubService::Reply::json(200, object(kOverview)));
        m_service->on(kContact, raw(200, answer));
        auto screen = model<FamilyChildScreenState>();
        screen->load();
        QTRY_COMPARE(screen->state(), FamilyChildScreenState::State::Ready);
        QSignalSpy challenge(screen.get(), &FamilyChildScreenState::contactChallenge);
        screen->startContact();
        // The action text changes at once, before the answer.
        QCOMPARE(screen->contactActionText(), QStringLiteral("Отправляем…"));
        QTRY_VERIFY(!screen->busy());
        // The first load counts as one request. A confirmed contact adds a reload and makes two,
        // and the reload may arrive after busy has cleared, hence the retrying check. With a
        // dialog the count stays at one.
        QTRY_COMPARE(m_service->requests(kChild).size(), dialog ? 1 : 2);
        QCOMPARE(challenge.size(), dialog ? 1 : 0);
        if (dialog)
            QCOMPARE(challenge.at(0).at(0).toString(), QStringLiteral("ch-7"));
    }

    // The failure goes to the notice and not to the screen's state. The screen has not been loaded
    // here, so starting the contact check does not need a record either.
    void contactFailureIsASnackBar() {
        m_service->on(kContact,
                      StubService::Reply::json(503, {{"code", "VERIFICATION_DELIVERY_UNAVAILABLE"}}));
        auto screen = model<FamilyChildScreenState>();
        screen->startContact();
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(screen->notice(), familyStatusCopy("VERIFICATION_DELIVERY_UNAVAILABLE"));
    }

    // An entry that is not an object is skipped without spoiling the rest, so two entries give one
    // row. A later refusal moves the screen to its failed state.
    void historyRows() {
        m_service->on(kHistory, raw(200, R"([{"tournamentTitle":"Кубок знатоков","place":3},"junk"])"));
        auto history = model<ChildHistoryState>();
        QAbstractItemModelTester tester(history->rows());
        history->load();
        QTRY_COMPARE(history->state(), ChildHistoryState::State::Ready);
        QCOMPARE(history->rows()->rowCount(), 1);
        QCOMPARE(history->rows()->rows().at(0), (ChildHistoryRow{"Кубок знатоков", "Место: 3"}));
        m_service->on(kHistory, raw(403, "{}"));
        history->load();
        QTRY_COMPARE(history->state(), ChildHistoryState::State::Failed);
    }

    void grantNeedsTheBoxAndSendsThePolicy() {
        // This answer differs from the loaded state in both own flags: participation turns on and
        // the photo turns off. The later checks can therefore tell which of the two states the
        // screen shows.
        m_service->on(kPermission + "/grant",
                      StubService::Reply::json(200, object(R"({"enabled":true,"canGrant":true,
            "linkVersion":3,"ownPermission":{"participationAllowed":true,"publicPhotoAllowed":false},
            "eligibility":{"participationAllowed":true},"policy":{"text":"Я разрешаю участие.","version":"p-2","digest":"abc"}})")));
        auto screen = loadedPermission();
        // The box starts from the guardian's stored photo flag, which is true in the loaded state,
        // even though participation is not yet allowed.
        QVERIFY(screen->allowPublicPhoto());
        QCOMPARE(screen->headline(), QStringLiteral("Вы ещё не разрешили участие"));
        QCOMPARE(screen->grantText(), QStringLiteral("Разрешить участие"));
        // Another guardian's permission makes the child eligible, but there is nothing of ours to revoke.
        QVERIFY(screen->eligible());
        QVERIFY(!screen->canRevoke());
        QVERIFY(!screen->canSendGrant());
        // The action itself must refuse while the box is not ticked; a disabled button would not
        // be enough.
        screen->grant();
        QTest::qWait(20);
        QVERIFY(m_service->requests(kPermission + "/grant").isEmpty());

        screen->setAllowPublicPhoto(false);
        screen->setConfirmed(true);
        screen->grant();
        QCOMPARE(screen->grantText(), QStringLiteral("Сохраняем…"));
        QTRY_VERIFY(!screen->busy());
        // The link version, the policy version and the digest are sent back as loaded, so the
        // consent refers to the exact text that the guardian was shown.
        const QJsonObject body = m_service->requests(kPermission + "/grant").at(0).json();
        QCOMPARE(body.value("confirmed"), QJsonValue(true));
        QCOMPARE(body.value("linkVersion"), QJsonValue(3));
        QCOMPARE(body.value("policyVersion"), QJsonValue("p-2"));
        QCOMPARE(body.value("policyDigest"), QJsonValue("abc"));
        QCOMPARE(body.value("allowPublicPhoto"), QJsonValue(false));
        QCOMPARE(screen->notice(), QStringLiteral("Ваше разрешение сохранено"));
        // The answer is the new state, without another load.
        QCOMPARE(m_service->requests(kPermission).size(), 1);
        QCOMPARE(screen->headline(), QStringLiteral("Ваше разрешение действует"));
        QCOMPARE(screen->detail(),
                 QStringLiteral("Личное фото: не разрешено. Готовые аватары доступны всегда."));
        QCOMPARE(screen->grantText(), QStringLiteral("Обновить своё разрешение"));
        // Success clears the box. Updating the permission needs a new confirmation, though a
        // revoke is now possible because the permission is the guardian's own.
        QVERIFY(!screen->confirmed());
        QVERIFY(!screen->canSendGrant());
        QVERIFY(screen->canRevoke());
    }

    // A failed grant may be repeated under the same request id, but a changed photo choice or a
    // revoke in between starts a new decision with a new id. All answers are 500, so no id can
    // change because of a success.
    void failedDecisionsKeepTheirRequestId() {
        m_service->on(kPermission + "/grant", raw(500, "{}"));
        m_service->on(kPermission + "/revoke", raw(500, "{}"));
        auto screen = loadedPermission();
        // Fetches the list again on each call; a stored copy would not see later requests.
        const auto sentGrants = [&] { return m_service->requests(kPermission + "/grant"); };
        screen->setConfirmed(true);
        screen->grant();
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(screen->notice(),
                 QStringLiteral("Не удалось сохранить. Повторите попытку или обновите сведения."));
        // The box is ticked once, above, and the repeat still goes out, so a failure must leave
        // the confirmation in place.
        screen->grant();
        QTRY_COMPARE(sentGrants().size(), 2);
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(sentGrants().at(1).json().value("requestId"), sentGrants().at(0).json().value("requestId"));
        // The photo box changed: another decision.
        screen->setAllowPublicPhoto(false);
        screen->grant();
        QTRY_COMPARE(sentGrants().size(), 3);
        QTRY_VERIFY(!screen->busy());
        QVERIFY(sentGrants().at(2).json().value("requestId") != sentGrants().at(1).json().value("requestId"));
        // A revoke in between: the next grant is another decision as well.
        screen->revoke();
        QTRY_COMPARE(m_service->requests(kPermission + "/revoke").size(), 1);
        QTRY_VERIFY(!screen->busy());
        // A revoke says nothing about the policy or the photo; the request id is its whole body.
        QCOMPARE(m_service->requests(kPermission + "/revoke").at(0).json().keys(), QStringList{"requestId"});
        // The revoke failed as well, yet this grant needs a new id: asking for a revoke is enough
        // to end the earlier decision.
        screen->grant();
        QTRY_COMPARE(sentGrants().size(), 4);
        QVERIFY(sentGrants().at(3).json().value("requestId") != sentGrants().at(2).json().value("requestId"));
    }

    // Both rows give the same reason. When the feature is off, that takes precedence and the
    // reason is not shown.
    void whenTheGuardianCannotGrant_data() {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("child adult")
            << QByteArray(R"({"enabled":true,"canGrant":false,"reason":"CHILD_ALREADY_ADULT"})")
            << "Игрок уже совершеннолетний. Подтверждение участия ему не требуется.";
        QTest::newRow("switched off")
            << QByteArray(R"({"enabled":false,"canGrant":false,"reason":"CHILD_ALREADY_ADULT"})")
            << "Подтверждение пока не включено на сервере.";
    }
    // These states lack the policy, the link version and the permissions, and the screen must
    // still become ready to show the refusal.
    void whenTheGuardianCannotGrant() {
        QFETCH(QByteArray, state);
        QFETCH(QString, refusal);
        auto screen = loadedPermission(state.constData());
        QVERIFY(!screen->canGrant());
        QCOMPARE(screen->refusal(), refusal);
        // Ticking the box must not open the way when the service says that the guardian cannot
        // grant.
        screen->setConfirmed(true);
        QVERIFY(!screen->canSendGrant());
    }
};

// The screen models need an event loop but no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFamilyScreens)
#include "test_family_screens.moc"
