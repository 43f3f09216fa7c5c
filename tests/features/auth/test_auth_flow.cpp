// The sign-in flow against the in-process devservice: what each status shows, the form's checks and
// messages, registration with its code, password recovery, the Google button and the busy flags.
#include "await_task.h"
#include "test_config.h"

#include "demo_accounts.h"
#include "dev_service.h"
#include "provider_store.h"

#include "features/auth/auth_flow.h"
#include "storage/memory_storage.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace velmarisa;
using Page = AuthFlow::Page;
using Stage = AuthFlow::RecoveryStage;
using Variant = AuthFlow::ApprovedAuthVariant;

namespace {

// The demo address and password are read from devservice::demo, so the tests and the in-process
// service cannot drift apart on them.
const QString kDemo = QString::fromLatin1(devservice::demo::kPlayerEmail);
const QString kPassword = QString::fromLatin1(devservice::demo::kPassword);
// Sixteen characters with lower case, capitals and digits, which satisfies the rule quoted in the
// PASSWORD_POLICY message. The recovery tests need a password the service accepts.
const QString kNewPassword = QStringLiteral("Orvel-Flies-2027");
// Shared by AUTHENTICATION_FAILED, INVALID_CREDENTIALS and the real wrong-password attempt: the
// form words them identically.
const QString kCredentialsMessage =
    QStringLiteral("Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля.");
// What the form shows when the request gets no answer at all; login, registration and recovery are
// expected to give this same text.
const QString kUnexpectedMessage =
    QStringLiteral("Не удалось подготовить защищённую сессию. Перезапустите приложение и повторите попытку.");

// Secure storage that can be made to fail, as a locked or missing platform store does, and then repaired.
class SwitchableStorage final : public SecureStorage {
public:
    // Looked at when an operation begins, so a test can flip it between two calls and the next one
    // sees the new value.
    bool failing = false;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        // The function is a coroutine, so the exception is stored in the returned task and reaches
        // the caller when the task is awaited, not at the call itself. The other two operations
        // fail in the same way.
        if (failing)
            throw StorageError(QStringLiteral("locked"));
        // The key is taken by value and lives in the coroutine frame, so it can be moved on even
        // if the caller's own string is gone by then.
        co_return co_await m_memory.read(std::move(key));
    }
    QCoro::Task<> write(QString key, QString value) override {
        if (failing)
            throw StorageError(QStringLiteral("locked"));
        co_await m_memory.write(std::move(key), std::move(value));
    }
    QCoro::Task<> deleteAll() override {
        if (failing)
            throw StorageError(QStringLiteral("locked"));
        co_await m_memory.deleteAll();
    }

private:
    // Failing blocks access but does not touch the contents: whatever was written earlier can be
    // read again once the flag is cleared.
    MemoryStorage m_memory;
};

// A port on which nothing listens: every request fails for lack of connection.
quint16 closedPort() {
    // Port 0 lets the system pick a free port. The number is read before probe is destroyed on
    // return, and that destruction closes the listener, leaving a port number with no server
    // behind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A flow over a real controller that talks to the devservice, with a browser that follows the
// stand-in Google page's redirect back to the loopback listener.
struct Fixture {
    // Member order matters because destruction runs backwards: the flow goes first, then the
    // controller it points to, then the browser and storage, and the service last, so nothing
    // outlives what it talks to.
    devservice::DevService service;
    // Held by shared pointer so that the controller's session store and the test work on the same
    // object. A test can lock it, or write a session into it, after the controller has been built.
    std::shared_ptr<SwitchableStorage> storage = std::make_shared<SwitchableStorage>();
    QNetworkAccessManager browser;
    // The browser opens the address and follows the stand-in page back to the listener, does not open,
    // or opens and the user never finishes.
    enum class Browser { follows, doesNotOpen, staysOpen } browserDoes = Browser::follows;
    // Owned here; the flow is given a plain pointer, and tests also call the controller directly
    // to sign out, to refresh or to read its status.
    std::unique_ptr<AuthController> controller;
    std::unique_ptr<AuthFlow> flow;

    // Designated initialisers let a test name just what differs, for example {.unreachable =
    // true}. The default provider timeout of 180'000 ms is three minutes, far longer than a test
    // should need.
    struct Options {
        AppEnvironment environment = AppEnvironment::development;
        bool unreachable = false;
        std::chrono::milliseconds providerTimeout{180'000};
    };

    Fixture() : Fixture(Options{}) {}
    explicit Fixture(Options options) {
        // The service is started first, since its port and base URL are read just below to
        // configure the client.
        service.listen();
        // Only the API client is pointed at the dead port. The service keeps running, and the
        // Google page address below still refers to it.
        const quint16 port = options.unreachable ? closedPort() : service.port();
        GoogleDesktopSettings google;
        google.clientId = QString::fromLatin1(devservice::kGoogleClientId);
        google.authorizationEndpoint = QUrl(service.baseUrl() + QStringLiteral("/__dev/google/authorize"));
        google.timeout = options.providerTimeout;
        // The launcher captures this, so the fixture has to stay at one address; its network
        // manager member already rules out copying and moving. It reads browserDoes when it is
        // called, which lets a test choose the browser's behaviour after construction.
        google.launcher = [this](const QUrl& url) {
            // Without a request to make, the result alone tells the two cases apart: staysOpen
            // returns true as if a browser had opened, doesNotOpen returns false.
            if (browserDoes != Browser::follows)
                return browserDoes == Browser::staysOpen;
            QNetworkRequest request(url);
            // The redirect has to be followed for the answer to arrive: stopping at the first
            // response would leave the loopback listener waiting until its timeout.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::NoLessSafeRedirectPolicy);
            QNetworkReply* reply = browser.get(request);
            // The manager leaves deletion of replies to its user, and nobody reads this one, so it
            // removes itself when it finishes.
            QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
            // The request has merely been started here. It completes later in the event loop,
            // while the sign-in is already waiting for its redirect.
            return true;
        };
        // The settings are moved in only after every field, including the launcher, has been
        // filled.
        controller =
            std::make_unique<AuthController>(AuthApi(localConfig(port, options.environment), testHttp()),
                                             SecureSessionStore(storage), std::move(google));
        flow = std::make_unique<AuthFlow>(controller.get());
    }

    // The form after the restore found no session and the intro has played.
    void showForm() {
        // With empty storage the restore ends without a session, which is why the form is
        // reachable even in the unreachable fixture.
        testing::awaitTask(flow->startTask());
        flow->finishIntro();
        // QVERIFY returns from this helper alone. The failure is recorded against the running
        // test, whose own body carries on.
        QVERIFY(flow->page() == Page::Form);
    }
    // Submits the form in whatever mode it is in: after toggleRegistration this registers, and
    // after toggleRecovery it asks for a code and the password plays no part. It returns once the
    // whole task has finished, so tests that inspect the busy state call submitTask themselves.
    void signIn(const QString& email, const QString& password) {
        flow->setEmail(email);
        flow->setPassword(password);
        testing::awaitTask(flow->submitTask());
    }
    // Counts exact path matches among everything recorded since the fixture was built or
    // clearRequests was last called. Zero therefore proves that a check stopped the request before
    // it was sent.
    [[nodiscard]] int requestsTo(const QString& path) const {
        int count = 0;
        for (const devservice::RecordedRequest& request : service.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // Searches from the newest request backwards, so earlier attempts on the same path do not
    // matter. A path that was not requested, or a body that is not a JSON object, gives an empty
    // object, and value() on that compares as an empty string.
    [[nodiscard]] QJsonObject lastBodyTo(const QString& path) const {
        for (auto it = service.requests().crbegin(); it != service.requests().crend(); ++it) {
            if (it->path == path)
                return QJsonDocument::fromJson(it->body).object();
        }
        return {};
    }
};

} // namespace

// Each test builds its own fixture, so accounts, mailed codes and recorded requests do not carry
// over from one test or data row to the next. Many tests start a task, look at the flow while it
// is still suspended, and then hand it to awaitTask to finish.
class TestAuthFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every code of the form's table, and one it does not know, in a test and in the shipped environment.
    void formFailureMessages_data() {
        QTest::addColumn<AppEnvironment>("environment");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Pairs of the code the service answers with and the text the form must show for it. These
        // texts do not depend on the environment.
        const QList<std::pair<QString, QString>> known{
            {"PARENTAL_CONSENT_REQUIRED", "Детский аккаунт создаётся родителем в семейном кабинете."},
            {"IDENTIFIER_ALREADY_REGISTERED",
             "Эта почта уже зарегистрирована. Войдите или восстановите пароль."},
            {"INVALID_IDENTIFIER", "Проверьте формат электронной почты."},
            {"AUTHENTICATION_FAILED", kCredentialsMessage},
            {"INVALID_CREDENTIALS", kCredentialsMessage},
            {"INVALID_DATE_OF_BIRTH", "Проверьте дату рождения."},
            {"PASSWORD_POLICY",
             "Пароль должен содержать не менее 12 символов, строчную и заглавную буквы и цифру."},
            {"INVALID_REQUEST",
             "Проверьте заполнение всех полей. Пароль — не менее 12 символов с буквами и цифрами."},
            {"VERIFICATION_DELIVERY_FAILED",
             "Не удалось отправить письмо. Проверьте адрес и повторите попытку."},
        };
        // Nine codes in two environments make eighteen rows; the three rows for an unknown code
        // below bring the total to twenty-one.
        for (const AppEnvironment environment : {AppEnvironment::development, AppEnvironment::production}) {
            const QByteArray where = environmentName(environment).toLatin1();
            for (const auto& [code, message] : known)
                QTest::newRow((where + " " + code.toLatin1()).constData()) << environment << code << message;
        }
        // A code outside the table is shown as it is in development and staging, where it helps
        // whoever is testing. Production hides it behind a general message.
        QTest::newRow("development unknown") << AppEnvironment::development << "RATE_LIMITED"
                                             << "Ошибка тестовой среды: RATE_LIMITED";
        QTest::newRow("staging unknown") << AppEnvironment::staging << "RATE_LIMITED"
                                         << "Ошибка тестовой среды: RATE_LIMITED";
        QTest::newRow("production unknown")
            << AppEnvironment::production << "RATE_LIMITED"
            << "Не удалось выполнить операцию. Проверьте данные и повторите позже.";
    }
    void formFailureMessages() {
        QFETCH(AppEnvironment, environment);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Fixture f({.environment = environment});
        f.showForm();
        // The reply is queued after the form is up and before the submit, so the login request is
        // the one that takes it. The status is 400 for every row, which leaves the code as the
        // sole thing the message can be chosen by.
        f.service.respondNext("POST", "/v1/auth/login", devservice::Reply::error(400, code));
        f.signIn(QStringLiteral("  ") + kDemo + QStringLiteral(" "), kPassword);
        QCOMPARE(f.flow->error(), message);
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(!f.flow->busy());
    }

    void wrongPasswordClearsThePasswordAndKeepsTheAddress() {
        Fixture f;
        f.showForm();
        f.flow->setEmail(kDemo);
        f.flow->setPassword(QStringLiteral("Not-The-Password-1"));
        // Created after the fields are filled, so the single signal expected below comes from the
        // submit itself.
        QSignalSpy focus(f.flow.get(), &AuthFlow::focusReleased);
        // The task runs up to its first suspension before this call returns. The checks that
        // follow therefore see the flow in the middle of signing in, before the event loop has
        // delivered any answer.
        auto signingIn = f.flow->submitTask();
        // The controller is signing in: the loading scene replaces the form meanwhile.
        QCOMPARE(f.flow->page(), Page::Loading);
        QVERIFY(f.flow->busy());
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Проверяем данные…"));
        QCOMPARE(focus.size(), 1);
        testing::awaitTask(std::move(signingIn));

        QCOMPARE(f.flow->page(), Page::Form);
        QCOMPARE(f.flow->error(), kCredentialsMessage);
        // A rejected sign-in empties the password but leaves the address, so the user retypes only
        // the secret. Compare addressChecksSendNothing, where a local check fails and the password
        // stays.
        QCOMPARE(f.flow->password(), QString());
        QCOMPARE(f.flow->email(), kDemo);
        QVERIFY(!f.flow->busy());
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Войти"));
    }

    void demoAccountSignsInWithTheTrimmedAddress() {
        Fixture f;
        f.showForm();
        f.signIn(QStringLiteral("  ") + kDemo + QStringLiteral("\t"), kPassword);
        QCOMPARE(f.controller->status(), AuthStatus::signedIn);
        QCOMPARE(f.flow->page(), Page::SignedIn);
        QCOMPARE(f.flow->error(), QString());
        QVERIFY(!f.flow->busy());
        // The service may be lenient about spaces, so the test looks at the body that was sent:
        // the two leading spaces and the trailing tab must already be gone.
        QCOMPARE(f.lastBodyTo("/v1/auth/login").value("identifier").toString(), kDemo);
    }

    void addressChecksSendNothing_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("recovering");
        QTest::addColumn<QString>("message");
        // Two different messages: one for an address with nothing left after trimming, which is
        // why "   " counts as empty, and one for text without an at sign.
        const QString empty = QStringLiteral("Укажите почту, привязанную к аккаунту.");
        const QString malformed = QStringLiteral("Укажите корректный адрес электронной почты.");
        QTest::newRow("empty") << "" << false << empty;
        QTest::newRow("only spaces") << "   " << false << empty;
        QTest::newRow("no at sign") << "demo.velmarisa.example" << false << malformed;
        // The same address check guards the recovery request, not just the login.
        QTest::newRow("recovery, no at sign") << "demo" << true << malformed;
    }
    void addressChecksSendNothing() {
        QFETCH(QString, email);
        QFETCH(bool, recovering);
        QFETCH(QString, message);
        Fixture f;
        f.showForm();
        if (recovering)
            f.flow->toggleRecovery();
        // Drops whatever was recorded while reaching the form, so the zero below speaks for the
        // submit alone.
        f.service.clearRequests();
        f.signIn(email, kPassword);
        QCOMPARE(f.flow->error(), message);
        QVERIFY(!f.flow->busy());
        QCOMPARE(f.service.requests().size(), 0);
        // Nothing was sent, so the password is still there when the user corrects the address.
        QCOMPARE(f.flow->password(), kPassword);
    }

    void failureWithoutConnection_data() {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<bool>("recovering");
        QTest::newRow("login") << false << false;
        QTest::newRow("registration") << true << false;
        QTest::newRow("recovery") << false << true;
    }
    void failureWithoutConnection() {
        QFETCH(bool, registering);
        QFETCH(bool, recovering);
        // The three rows differ only in the mode chosen before the submit, and must end alike:
        // back on the form, no longer busy, with the address kept.
        Fixture f({.unreachable = true});
        f.showForm();
        if (registering)
            f.flow->toggleRegistration();
        if (recovering)
            f.flow->toggleRecovery();
        f.signIn(kDemo, kPassword);
        QCOMPARE(f.flow->page(), Page::Form);
        QCOMPARE(f.flow->error(), kUnexpectedMessage);
        QVERIFY(!f.flow->busy());
        QCOMPARE(f.flow->email(), kDemo);
    }

    // What the form shows in each of its modes, and how the links move between them.
    void formModes() {
        Fixture f;
        f.showForm();
        QCOMPARE(f.flow->variant().value(), Variant::login);
        QCOMPARE(f.flow->title(), QStringLiteral("Добро пожаловать"));
        QCOMPARE(f.flow->subtitle(), QStringLiteral("Защищённый вход в Велмарису"));
        QCOMPARE(f.flow->passwordLabel(), QStringLiteral("Пароль"));
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Войти"));
        QCOMPARE(f.flow->firstLinkLabel(), QStringLiteral("Регистрация"));
        QCOMPARE(f.flow->secondLinkLabel(), QStringLiteral("Забыли пароль?"));
        QVERIFY(f.flow->loginMode());
        QVERIFY(!f.flow->backAvailable());

        // An address without an at sign fails the local check and leaves a message behind. The
        // mode changes below need one in place to show which link keeps it and which clears it.
        f.flow->setEmail(QStringLiteral("nobody"));
        testing::awaitTask(f.flow->submitTask());
        const QString error = f.flow->error();
        QVERIFY(!error.isEmpty());

        f.flow->toggleRegistration();
        QCOMPARE(f.flow->variant().value(), Variant::registration);
        QCOMPARE(f.flow->title(), QStringLiteral("Создать аккаунт"));
        QCOMPARE(f.flow->subtitle(), QStringLiteral("Ваш профиль, результаты и достижения — в одном месте."));
        QCOMPARE(f.flow->passwordLabel(), QStringLiteral("Новый пароль"));
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Продолжить"));
        QCOMPARE(f.flow->firstLinkLabel(), QStringLiteral("У меня уже есть аккаунт"));
        QCOMPARE(f.flow->secondLinkLabel(), QStringLiteral("Забыли пароль?"));
        QVERIFY(!f.flow->loginMode());
        QVERIFY(f.flow->backAvailable());
        QCOMPARE(f.flow->error(), error); // the registration link keeps the message

        f.flow->toggleRecovery();
        // The two modes exclude each other: choosing recovery ends registration here, and choosing
        // registration ends recovery further down.
        QVERIFY(!f.flow->registering());
        QCOMPARE(f.flow->variant().value(), Variant::recovery);
        QCOMPARE(f.flow->title(), QStringLiteral("Восстановление доступа"));
        QCOMPARE(f.flow->subtitle(), QStringLiteral("Укажите почту, привязанную к аккаунту. Мы отправим "
                                                    "шестизначный код для смены пароля."));
        QCOMPARE(f.flow->passwordLabel(), QString());
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Отправить инструкцию"));
        QCOMPARE(f.flow->firstLinkLabel(), QStringLiteral("Регистрация"));
        QCOMPARE(f.flow->secondLinkLabel(), QStringLiteral("Вернуться ко входу"));
        QCOMPARE(f.flow->error(), QString()); // the recovery link clears it

        f.flow->toggleRegistration(); // "Регистрация" from recovery
        QVERIFY(f.flow->registering());
        QVERIFY(!f.flow->recovering());
        // Back from registration goes straight to login, not to the recovery mode that was visited
        // before it.
        testing::awaitTask(f.flow->backTask());
        QVERIFY(f.flow->loginMode());
        QCOMPARE(f.flow->recoveryStage(), Stage::request);
    }

    void registration_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("new address") << "new.player@velmarisa.example" << kPassword << Page::Verification
                                     << "";
        // The demo account already exists in the service, so this row and the child's row get real
        // refusals and need no prepared reply.
        QTest::newRow("taken address") << kDemo << kPassword << Page::Form
                                       << "Эта почта уже зарегистрирована. Войдите или восстановите пароль.";
        QTest::newRow("child") << QString::fromLatin1(devservice::demo::kChildEmail) << kPassword
                               << Page::Form << "Детский аккаунт создаётся родителем в семейном кабинете.";
        // Five characters. The form does not judge strength itself: the request is sent, as the
        // check on its body at the end of the test confirms, and the service refuses it.
        QTest::newRow("weak password")
            << "new.player@velmarisa.example"
            << "short" << Page::Form
            << "Пароль должен содержать не менее 12 символов, строчную и заглавную буквы и цифру.";
    }
    void registration() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(Page, page);
        QFETCH(QString, message);
        Fixture f;
        f.showForm();
        f.flow->toggleRegistration();
        f.flow->setEmail(email);
        f.flow->setPassword(password);
        // Held suspended so the busy state can be seen. An email login switches to the loading
        // page at this point; registration does not.
        auto registering = f.flow->submitTask();
        // Registration keeps the form on screen with its busy button.
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->busy());
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Проверяем данные…"));
        testing::awaitTask(std::move(registering));
        QVERIFY(!f.flow->busy());
        QCOMPARE(f.flow->page(), page);
        QCOMPARE(f.flow->error(), message);
        // Every row, refused or not, must have reached the service with the password exactly as
        // typed.
        QCOMPARE(f.lastBodyTo("/v1/auth/register").value("password").toString(), password);
    }

    void verificationCode() {
        Fixture f;
        f.showForm();
        const QString address = QStringLiteral("new.player@velmarisa.example");
        f.flow->toggleRegistration();
        f.signIn(address, kPassword);
        QCOMPARE(f.flow->page(), Page::Verification);
        QCOMPARE(f.flow->variant().value(), Variant::verification);
        QCOMPARE(f.flow->title(), QStringLiteral("Подтвердите почту"));
        QCOMPARE(f.flow->subtitle(), QStringLiteral("Мы отправили шестизначный код на указанную почту"));
        QVERIFY(f.flow->backAvailable());

        // The devservice remembers the code it would have mailed, which stands in for reading the
        // inbox.
        const QString code = f.service.lastMailedCode(address).value();
        // Picks a code that is certain to be wrong: a mailed 123456 gives 000000, and a mailed
        // 000000 gives 111111.
        f.flow->setCode(code == QStringLiteral("000000") ? QStringLiteral("111111")
                                                         : QStringLiteral("000000"));
        testing::awaitTask(f.flow->verifyTask());
        QCOMPARE(f.flow->page(), Page::Verification);
        QCOMPARE(f.flow->error(), QStringLiteral("Код неверен или истёк."));

        // The input holds at most six characters.
        f.flow->setCode(code + QStringLiteral("99"));
        QCOMPARE(f.flow->code(), code);
        // The first call is suspended on its request when the second is made, so the second finds
        // the flow busy and ends without sending anything.
        auto verifying = f.flow->verifyTask();
        testing::awaitTask(f.flow->verifyTask()); // a second press while the first runs is dropped
        testing::awaitTask(std::move(verifying));
        QCOMPARE(f.flow->page(), Page::SignedIn);
        // One request for the wrong code and one for the right one. A third would mean that the
        // second press had gone through.
        QCOMPARE(f.requestsTo("/v1/auth/verify"), 2);
    }

    void verificationBackSignsOut() {
        Fixture f;
        f.showForm();
        f.flow->toggleRegistration();
        f.signIn(QStringLiteral("new.player@velmarisa.example"), kPassword);
        QCOMPARE(f.flow->page(), Page::Verification);
        // Registration has left the controller waiting for a code, so going back has to end that
        // state in the controller too; changing the flow's own mode would not leave the page.
        testing::awaitTask(f.flow->backTask());
        QCOMPARE(f.controller->status(), AuthStatus::signedOut);
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->loginMode());
        QCOMPARE(f.flow->email(), QStringLiteral("new.player@velmarisa.example"));
        QCOMPARE(f.flow->password(), QString());
    }

    // The whole recovery: request, a short code, a rejected code, a new code, a weak and then a good
    // password, and signing in with it.
    void passwordRecovery() {
        Fixture f;
        f.showForm();
        f.flow->toggleRecovery();
        f.flow->setEmail(kDemo);
        // Holds the answer back for 300 ms so that the second submit below falls while the first
        // is still under way.
        f.service.delayNext("POST", "/v1/auth/recovery", 300);
        auto requesting = f.flow->submitTask();
        QVERIFY(f.flow->busy());
        QCOMPARE(f.flow->page(), Page::Form);
        QCOMPARE(f.flow->submitLabel(), QStringLiteral("Отправляем письмо…"));
        testing::awaitTask(f.flow->submitTask()); // ignored while busy
        testing::awaitTask(std::move(requesting));
        QCOMPARE(f.requestsTo("/v1/auth/recovery"), 1);
        QVERIFY(!f.flow->busy());
        QCOMPARE(f.flow->recoveryStage(), Stage::codeAndPassword);
        QCOMPARE(f.flow->page(), Page::Reset);
        QCOMPARE(f.flow->variant().value(), Variant::recovery);
        QCOMPARE(f.flow->title(), QStringLiteral("Новый пароль"));
        QCOMPARE(f.flow->subtitle(),
                 QStringLiteral("Если аккаунт существует, письмо с шестизначным кодом уже "
                                "отправлено. Проверьте также папку «Спам»."));
        // Kept to show later that asking again yields a different challenge and does not reuse
        // this one.
        const QString firstChallenge = f.flow->recoveryChallenge().value();

        // Six characters but five digits: a check of length alone would let it through. It has to
        // be stopped locally, as the request count of zero below confirms.
        f.flow->setCode(QStringLiteral("12345 "));
        f.flow->setNewPassword(kNewPassword);
        testing::awaitTask(f.flow->savePasswordTask());
        QCOMPARE(f.flow->error(), QStringLiteral("Введите шестизначный код и новый пароль."));
        QCOMPARE(f.requestsTo("/v1/auth/reset-password"), 0);

        const QString code = f.service.lastMailedCode(kDemo).value();
        f.flow->setCode(code == QStringLiteral("000000") ? QStringLiteral("111111")
                                                         : QStringLiteral("000000"));
        testing::awaitTask(f.flow->savePasswordTask());
        // A refused code changes the stage and the title, but the page remains Reset, so the user
        // stays on the same card.
        QCOMPARE(f.flow->recoveryStage(), Stage::invalidCode);
        QCOMPARE(f.flow->page(), Page::Reset);
        QCOMPARE(f.flow->variant().value(), Variant::recoveryError);
        QCOMPARE(f.flow->title(), QStringLiteral("Код не принят"));
        QCOMPARE(f.flow->error(), QStringLiteral("Код неверен или истёк."));

        // Forgets the challenge and the error and returns to the request step while staying in
        // recovery. The address is kept, which is why the next submit needs no setEmail.
        f.flow->requestNewCode();
        QCOMPARE(f.flow->recoveryStage(), Stage::request);
        QVERIFY(!f.flow->recoveryChallenge());
        QCOMPARE(f.flow->error(), QString());
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->recovering());

        testing::awaitTask(f.flow->submitTask());
        QCOMPARE(f.flow->page(), Page::Reset);
        QVERIFY(f.flow->recoveryChallenge() != firstChallenge);
        f.flow->setCode(f.service.lastMailedCode(kDemo).value());
        // The code is right this time, so the refusal concerns the password alone and the stage
        // stays at codeAndPassword.
        f.flow->setNewPassword(QStringLiteral("weak"));
        testing::awaitTask(f.flow->savePasswordTask());
        QCOMPARE(f.flow->error(), QStringLiteral("Пароль не соответствует требованиям безопасности."));
        QCOMPARE(f.flow->recoveryStage(), Stage::codeAndPassword);

        // Only the password is replaced. The same code and challenge are accepted on this attempt,
        // so the weak password did not use them up.
        f.flow->setNewPassword(kNewPassword);
        // Suspended on the request, which shows the saving label and that starting a save removes
        // the previous error.
        auto saving = f.flow->savePasswordTask();
        QVERIFY(f.flow->saving());
        QCOMPARE(f.flow->saveLabel(), QStringLiteral("Сохраняем…"));
        QCOMPARE(f.flow->error(), QString());
        testing::awaitTask(std::move(saving));
        QVERIFY(!f.flow->saving());
        QCOMPARE(f.flow->saveLabel(), QStringLiteral("Сохранить пароль"));
        QCOMPARE(f.flow->page(), Page::RecoverySuccess);
        QCOMPARE(f.flow->title(), QStringLiteral("Пароль изменён"));
        QCOMPARE(f.flow->subtitle(),
                 QStringLiteral("Все прежние сессии завершены. Войдите с новым паролем."));

        // Puts something in the login password, so the empty value below shows that
        // continueToLogin clears it along with the code and the new password.
        f.flow->setPassword(QStringLiteral("typed before"));
        f.flow->continueToLogin();
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->loginMode());
        QCOMPARE(f.flow->code(), QString());
        QCOMPARE(f.flow->newPassword(), QString());
        QCOMPARE(f.flow->password(), QString());
        QCOMPARE(f.flow->email(), kDemo);

        // Signing in for real proves that the service took the new password, not merely that the
        // success card was shown.
        f.signIn(kDemo, kNewPassword);
        QCOMPARE(f.flow->page(), Page::SignedIn);
    }

    void recoveryBackButtons() {
        Fixture f;
        f.showForm();
        f.flow->toggleRecovery();
        // Recovery needs the address only, so an empty password does not hold it up.
        f.signIn(kDemo, QString());
        QCOMPARE(f.flow->page(), Page::Reset);
        // Back from the code card goes one step, to the recovery form, and drops the challenge.
        // Leaving recovery altogether takes another step.
        testing::awaitTask(f.flow->backTask());
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->recovering());
        QVERIFY(!f.flow->recoveryChallenge());

        testing::awaitTask(f.flow->submitTask());
        f.flow->setCode(f.service.lastMailedCode(kDemo).value());
        f.flow->setNewPassword(kNewPassword);
        testing::awaitTask(f.flow->savePasswordTask());
        QCOMPARE(f.flow->page(), Page::RecoverySuccess);
        // Back from the success card leaves recovery but keeps what was typed.
        testing::awaitTask(f.flow->backTask());
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->loginMode());
        QCOMPARE(f.flow->recoveryStage(), Stage::request);
        // This is where back differs from continueToLogin, which empties the new password.
        QCOMPARE(f.flow->newPassword(), kNewPassword);
    }

    void recoveryAnswerWithoutChallenge_data() {
        QTest::addColumn<AppEnvironment>("environment");
        QTest::addColumn<QString>("message");
        // This code comes from the client, since the reply below is a 200 without any error. It is
        // then worded like any other unknown code: shown in development, hidden in production.
        QTest::newRow("development") << AppEnvironment::development
                                     << "Ошибка тестовой среды: RECOVERY_RESPONSE_INVALID";
        QTest::newRow("production") << AppEnvironment::production
                                    << "Не удалось выполнить операцию. Проверьте данные и повторите позже.";
    }
    void recoveryAnswerWithoutChallenge() {
        QFETCH(AppEnvironment, environment);
        QFETCH(QString, message);
        Fixture f({.environment = environment});
        f.showForm();
        f.flow->toggleRecovery();
        // A successful status without a challenge is useless, because the later reset has nothing
        // to refer to. The flow must stay at the request step and not open the code card.
        f.service.respondNext("POST", "/v1/auth/recovery",
                              devservice::Reply::json(200, {{"status", "sent"}}));
        f.signIn(kDemo, QString());
        QCOMPARE(f.flow->error(), message);
        QCOMPARE(f.flow->page(), Page::Form);
        QCOMPARE(f.flow->recoveryStage(), Stage::request);
        QVERIFY(!f.flow->busy());
    }

    void resetWithoutUsableAnswer() {
        Fixture f;
        f.showForm();
        f.flow->toggleRecovery();
        f.signIn(kDemo, QString());
        f.flow->setCode(f.service.lastMailedCode(kDemo).value());
        f.flow->setNewPassword(kNewPassword);
        // A 502 with plain text carries no error code to translate, so the form reports a
        // connection problem.
        f.service.respondNext("POST", "/v1/auth/reset-password", devservice::Reply{502, {}, "Bad gateway"});
        testing::awaitTask(f.flow->savePasswordTask());
        QCOMPARE(f.flow->error(),
                 QStringLiteral("Нет связи с сервером. Проверьте интернет и повторите попытку."));
        // The failure says nothing about the code, so the stage does not move to invalidCode and
        // the user can save again with what was typed.
        QCOMPARE(f.flow->recoveryStage(), Stage::codeAndPassword);
        QVERIFY(!f.flow->saving());
    }

    // Each status of the controller, reached for real, and the page the flow shows for it.
    void statusPages_data() {
        QTest::addColumn<QString>("reach");
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retry");
        // The reach column names a route that the test body acts out. The message column is
        // compared with subtitle(), which carries the explanation on the status pages.
        QTest::newRow("before restore") << "nothing" << false << Page::Loading << ""
                                        << "" << false;
        QTest::newRow("no session, intro") << "restore" << false << Page::Intro << ""
                                           << "" << false;
        QTest::newRow("no session, reduced motion") << "restore" << true << Page::Form << "Добро пожаловать"
                                                    << "Защищённый вход в Велмарису" << false;
        QTest::newRow("storage locked") << "locked storage" << false << Page::Offline << "Нет подключения"
                                        << "Сессия будет проверена после восстановления сети." << true;
        QTest::newRow("refresh refused") << "stale session" << false << Page::Expired << "Сессия завершена"
                                         << "Войдите снова, чтобы продолжить." << true;
        QTest::newRow("suspended") << "suspended" << false << Page::Suspended << "Аккаунт приостановлен"
                                   << "Доступ ограничен. Обратитесь в поддержку." << false;
        QTest::newRow("registered") << "register" << false << Page::Verification << "Подтвердите почту"
                                    << "Мы отправили шестизначный код на указанную почту" << false;
        QTest::newRow("signed in") << "sign in" << false << Page::SignedIn << ""
                                   << "" << false;
    }
    void statusPages() {
        QFETCH(QString, reach);
        QFETCH(bool, reducedMotion);
        QFETCH(Page, page);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, retry);
        Fixture f;
        // Set before the start, because it decides what follows a restore without a session: the
        // intro when false, the form at once when true.
        f.flow->setReducedMotion(reducedMotion);
        if (reach == "locked storage") {
            // Has to happen before startTask, since the restore is what reads the storage.
            f.storage->failing = true;
        } else if (reach == "stale session") {
            // Plants a session that expired 60 seconds ago, with tokens the service did not issue,
            // so the restore tries to refresh it and is refused. The temporary store shares the
            // fixture's storage and lives until the awaited write is complete.
            testing::awaitTask(SecureSessionStore(f.storage).write(
                {QStringLiteral("access-gone"), QStringLiteral("refresh-gone"),
                 QDateTime::currentDateTimeUtc().addSecs(-60), QStringLiteral("session-gone")}));
        }
        if (reach != "nothing")
            testing::awaitTask(f.flow->startTask());
        // These three states lie behind the form, so the intro has to be finished first. The
        // remaining routes stop at what the restore alone produces.
        if (reach == "suspended" || reach == "register" || reach == "sign in") {
            f.flow->finishIntro();
            if (reach == "register")
                f.flow->toggleRegistration();
            f.signIn(reach == "suspended"  ? QString::fromLatin1(devservice::demo::kSuspendedEmail)
                     : reach == "register" ? QStringLiteral("new.player@velmarisa.example")
                                           : kDemo,
                     kPassword);
        }
        QCOMPARE(f.flow->page(), page);
        QCOMPARE(f.flow->title(), title);
        QCOMPARE(f.flow->subtitle(), message);
        QCOMPARE(f.flow->retryAvailable(), retry);
    }

    void startRestoresOnlyOnce() {
        Fixture f;
        testing::awaitTask(f.flow->startTask());
        QCOMPARE(f.flow->page(), Page::Intro);
        f.flow->finishIntro();
        QCOMPARE(f.flow->page(), Page::Form);
        // Locked storage turns a second restore into something visible: it would end offline, as
        // in the tests below. The status staying signedOut shows that the second start did not
        // read the storage.
        f.storage->failing = true;
        testing::awaitTask(f.flow->startTask());
        QCOMPARE(f.controller->status(), AuthStatus::signedOut);
    }

    void offlineRetriesOnRetryAndOnReturnToTheForeground() {
        Fixture f;
        // Finished ahead of the start, so that a later successful restore lands on the form and
        // not on the intro.
        f.flow->finishIntro();
        f.storage->failing = true;
        testing::awaitTask(f.flow->startTask());
        QCOMPARE(f.flow->page(), Page::Offline);
        // The storage is still locked, so the retry runs and ends on the same page.
        testing::awaitTask(f.flow->retryTask());
        QCOMPARE(f.flow->page(), Page::Offline);

        f.storage->failing = false;
        // Going to the background must not start a check, even though the storage would now
        // answer.
        f.flow->setApplicationActive(false);
        QCOMPARE(f.flow->page(), Page::Offline);
        QSignalSpy changed(f.controller.get(), &AuthController::changed);
        // This call returns no task to await, so the test polls for the page instead.
        f.flow->setApplicationActive(true);
        QTRY_COMPARE(f.flow->page(), Page::Form);

        // Back in the foreground while signed out: nothing to check.
        changed.clear();
        f.flow->setApplicationActive(false);
        f.flow->setApplicationActive(true);
        QCOMPARE(changed.size(), 0);
    }

    void offlineRetryReachesTheForm() {
        Fixture f;
        f.flow->finishIntro();
        f.storage->failing = true;
        testing::awaitTask(f.flow->startTask());
        // The same repair as above, but picked up by the retry button and awaited directly.
        f.storage->failing = false;
        testing::awaitTask(f.flow->retryTask());
        QCOMPARE(f.flow->page(), Page::Form);
    }

    // Leaving the signed-in state for the form, by signing out or by an ended session, keeps the address
    // and nothing else.
    void returnToTheForm_data() {
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("sign-out") << false;
        QTest::newRow("ended session, then Повторить") << true;
    }
    void returnToTheForm() {
        QFETCH(bool, sessionEnds);
        Fixture f;
        f.showForm();
        f.signIn(kDemo, kPassword);
        QCOMPARE(f.flow->page(), Page::SignedIn);
        // Leaves the form in recovery behind the signed-in page. Without this, the loginMode check
        // below would pass even if the mode were not reset.
        f.flow->toggleRecovery(); // whatever the form was left in
        if (sessionEnds) {
            // The next refresh is refused as if the session had been ended on the server, though
            // the client still holds its tokens.
            f.service.respondNext("POST", "/v1/auth/refresh",
                                  devservice::Reply::error(401, QStringLiteral("INVALID_SESSION")));
            // The refusal shows twice: the caller of refresh gets an AuthFailure, and the
            // controller's status moves the flow to the Expired page. The exception must be
            // expected here, or it would end the test.
            QVERIFY_THROWS_EXCEPTION(AuthFailure, testing::awaitTask(f.controller->refresh()));
            QCOMPARE(f.flow->page(), Page::Expired);
            testing::awaitTask(f.flow->retryTask());
        } else {
            testing::awaitTask(f.controller->logout());
        }
        QCOMPARE(f.flow->page(), Page::Form);
        QVERIFY(f.flow->loginMode());
        QCOMPARE(f.flow->email(), kDemo);
        QCOMPARE(f.flow->password(), QString());
        QCOMPARE(f.flow->error(), QString());
        // The last status the flow recorded is signedOut by either route, not the signed-in or
        // expired state it came from.
        QCOMPARE(*f.flow->previousStatus(), AuthStatus::signedOut);
    }

    void googleButton_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("signed in") << "success" << Page::SignedIn << "";
        // Declining in the browser is the user's own choice, so the form returns without a
        // message.
        QTest::newRow("cancelled in the browser") << "denied" << Page::Form << "";
        QTest::newRow("browser does not open")
            << "no browser" << Page::Form << "Этот способ входа пока недоступен. Войдите по почте.";
        QTest::newRow("no answer in time")
            << "timeout" << Page::Form
            << "Время ожидания истекло. Нажмите Google и завершите вход в браузере.";
        QTest::newRow("refused by the service")
            << "refused" << Page::Form << "Не удалось войти. Попробуйте ещё раз.";
        QTest::newRow("unreadable answer")
            << "garbage" << Page::Form << "Не удалось подключиться. Попробуйте ещё раз.";
    }
    void googleButton() {
        QFETCH(QString, scenario);
        QFETCH(Page, page);
        QFETCH(QString, message);
        // 300 ms keeps the timeout row quick. The other rows get 20 seconds, enough for their
        // answers to arrive, while a stuck run still ends.
        Fixture f({.providerTimeout = std::chrono::milliseconds(scenario == "timeout" ? 300 : 20'000)});
        f.showForm();
        f.service.setGoogleIdentity(kDemo);
        if (scenario == "denied")
            f.service.denyNextAuthorization();
        if (scenario == "no browser")
            f.browserDoes = Fixture::Browser::doesNotOpen;
        if (scenario == "timeout")
            f.browserDoes = Fixture::Browser::staysOpen;
        // Here and in the next scenario the challenge request itself goes wrong: first with a
        // proper error, then with a successful status whose body is not JSON. The form words the
        // two differently.
        if (scenario == "refused")
            f.service.respondNext("POST", "/v1/auth/provider/challenge",
                                  devservice::Reply::error(403, QStringLiteral("PROVIDER_DISABLED")));
        if (scenario == "garbage")
            f.service.respondNext("POST", "/v1/auth/provider/challenge",
                                  devservice::Reply{200, {}, "<html>"});
        // A well-formed address, so that the address check is not what stops the submit further
        // down.
        f.flow->setEmail(QStringLiteral("typed@velmarisa.example"));

        auto signingIn = f.flow->providerSignInTask(QStringLiteral("google"));
        QVERIFY(f.flow->busy());
        // Unlike an email login, the form stays visible while the browser has the user's
        // attention.
        QCOMPARE(f.flow->page(), Page::Form);
        testing::awaitTask(f.flow->submitTask()); // the form is busy: nothing is sent
        testing::awaitTask(std::move(signingIn));
        QCOMPARE(f.flow->page(), page);
        QCOMPARE(f.flow->error(), message);
        QVERIFY(!f.flow->busy());
        QVERIFY(!f.flow->providerBusy());
        // Confirms that the submit made during the Google sign-in sent no login request, whatever
        // the outcome of the row.
        QCOMPARE(f.requestsTo("/v1/auth/login"), 0);
    }

    void guestAndPracticeAreAskedOfTheNavigator() {
        // Built without a controller: these two buttons only emit signals and leave the navigation
        // to whoever is connected.
        AuthFlow flow;
        QSignalSpy guest(&flow, &AuthFlow::guestJourneyRequested);
        QSignalSpy practice(&flow, &AuthFlow::practiceRequested);
        flow.openGuest();
        flow.openPractice();
        // Pressed twice to show that each press is passed on and repeats are not merged.
        flow.openPractice();
        QCOMPARE(guest.size(), 1);
        QCOMPARE(practice.size(), 2);
    }
};

// Runs the tests on a core application, without a display. That is enough because the flow is
// driven directly through its methods, and it still provides the event loop the network and the
// tasks rely on.
QTEST_GUILESS_MAIN(TestAuthFlow)
#include "test_auth_flow.moc"
