#pragma once

#include "async/detached.h"
#include "auth_controller.h"
#include "auth_status.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace velmarisa {

// The first page once the version check has passed: follows the controller's status and decides what
// is shown (loading scene, sign-in form with its registration and recovery modes, code entry, the
// offline, suspended and ended pages, or the product shell), keeps the four inputs, validates them,
// runs the commands and turns their failures into the fixed texts. The views only bind to it.
class AuthFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The session controller the flow follows; set once, before start().
    Q_PROPERTY(
        velmarisa::AuthController* controller READ controller WRITE setController NOTIFY controllerChanged)
    /// What is shown.
    Q_PROPERTY(Page page READ page NOTIFY changed)
    /// Visual variant of the card shown: "login", "registration", "verification", "recovery",
    /// "recoveryError"; empty when no card is shown.
    Q_PROPERTY(QString variant READ variantName NOTIFY changed)
    /// Title of the card or of the state page.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// Subtitle of the card, or the message of the state page.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    /// The state page offers "Повторить" (offline and ended session).
    Q_PROPERTY(bool retryAvailable READ retryAvailable NOTIFY changed)
    /// The card has a back button.
    Q_PROPERTY(bool backAvailable READ backAvailable NOTIFY changed)
    /// The form is in registration mode.
    Q_PROPERTY(bool registering READ registering NOTIFY changed)
    /// The form is in password-recovery mode.
    Q_PROPERTY(bool recovering READ recovering NOTIFY changed)
    /// The form is in plain login mode: Google, guest and practice buttons are offered.
    Q_PROPERTY(bool loginMode READ loginMode NOTIFY changed)
    /// Stage of the recovery: "request", "codeAndPassword", "invalidCode" or "success".
    Q_PROPERTY(QString recoveryStage READ recoveryStageName NOTIFY changed)
    /// The message under the inputs; empty when there is none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// A sign-in, registration, recovery request or provider sign-in is running.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// A password reset is running.
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    /// The controller runs a provider sign-in; the provider buttons stay disabled meanwhile.
    Q_PROPERTY(bool providerBusy READ providerBusy NOTIFY changed)
    /// The intro animation has finished; it plays at most once per run.
    Q_PROPERTY(bool introSeen READ introSeen NOTIFY changed)
    /// Animations are off (system setting or the player's preference); the intro is skipped.
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    /// The application is in the foreground; coming back to it while offline checks the session again.
    Q_PROPERTY(bool applicationActive READ applicationActive WRITE setApplicationActive NOTIFY changed)
    /// Label of the form's password input: "Пароль" or "Новый пароль"; empty in recovery, which has none.
    Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY changed)
    /// Label of the form's main button, which changes while busy.
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    /// The first link under the form: "Регистрация" or "У меня уже есть аккаунт".
    Q_PROPERTY(QString firstLinkLabel READ firstLinkLabel NOTIFY changed)
    /// The second link under the form: "Забыли пароль?" or "Вернуться ко входу".
    Q_PROPERTY(QString secondLinkLabel READ secondLinkLabel NOTIFY changed)
    /// Enter in the e-mail input submits (recovery); otherwise it moves on to the password.
    Q_PROPERTY(bool emailSubmits READ recovering NOTIFY changed)
    /// Label of the reset card's button, which changes while saving.
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    /// Text of the e-mail input.
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    /// Text of the password input of the form.
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    /// Text of the code input (e-mail confirmation or recovery); at most six characters.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY fieldsChanged)
    /// Text of the new-password input of the reset card.
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY fieldsChanged)

public:
    // QML reaches only enumerators that begin with a capital letter.
    enum class Page {
        Intro,
        Offline,
        Suspended,
        Expired,
        SignedIn,
        Verification,
        Loading,
        RecoverySuccess,
        Reset,
        Form,
    };
    Q_ENUM(Page)

    enum class ApprovedAuthVariant { login, registration, verification, recovery, recoveryError };
    Q_ENUM(ApprovedAuthVariant)

    enum class RecoveryStage { request, codeAndPassword, invalidCode, success };
    Q_ENUM(RecoveryStage)

    static constexpr qsizetype codeLength = 6;

    explicit AuthFlow(QObject* parent = nullptr);
    explicit AuthFlow(AuthController* controller, QObject* parent = nullptr);

    [[nodiscard]] AuthController* controller() const { return m_controller; }
    void setController(AuthController* controller);

    [[nodiscard]] Page page() const;
    [[nodiscard]] std::optional<ApprovedAuthVariant> variant() const;
    [[nodiscard]] QString variantName() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] bool retryAvailable() const;
    [[nodiscard]] bool backAvailable() const;
    [[nodiscard]] bool registering() const { return m_registering; }
    [[nodiscard]] bool recovering() const { return m_recovering; }
    [[nodiscard]] bool loginMode() const { return !m_registering && !m_recovering; }
    [[nodiscard]] RecoveryStage recoveryStage() const { return m_recoveryStage; }
    [[nodiscard]] QString recoveryStageName() const;
    [[nodiscard]] const std::optional<QString>& recoveryChallenge() const { return m_recoveryChallenge; }
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool providerBusy() const { return m_controller && m_controller->providerBusy(); }
    [[nodiscard]] bool introSeen() const { return m_introSeen; }
    [[nodiscard]] bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reducedMotion);
    [[nodiscard]] bool applicationActive() const { return m_applicationActive; }
    void setApplicationActive(bool active);
    [[nodiscard]] QString passwordLabel() const;
    [[nodiscard]] QString submitLabel() const;
    [[nodiscard]] QString firstLinkLabel() const;
    [[nodiscard]] QString secondLinkLabel() const;
    [[nodiscard]] QString saveLabel() const;
    // The last status seen from the controller.
    [[nodiscard]] std::optional<AuthStatus> previousStatus() const { return m_previousStatus; }

    [[nodiscard]] const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    [[nodiscard]] const QString& password() const { return m_password; }
    void setPassword(const QString& password);
    [[nodiscard]] const QString& code() const { return m_code; }
    void setCode(const QString& code);
    [[nodiscard]] const QString& newPassword() const { return m_newPassword; }
    void setNewPassword(const QString& newPassword);

    // Starts the session restore the first time; later calls do nothing.
    Q_INVOKABLE void start();
    // The main button, Enter in the password input, or Enter in the e-mail input in recovery.
    Q_INVOKABLE void submit() { detached(submitTask()); }
    // "Регистрация" / "У меня уже есть аккаунт": the error stays.
    Q_INVOKABLE void toggleRegistration();
    // "Забыли пароль?" / "Вернуться ко входу".
    Q_INVOKABLE void toggleRecovery();
    // The card's back button; what it does depends on the card.
    Q_INVOKABLE void back();
    // "Запросить новый код" of the reset card.
    Q_INVOKABLE void requestNewCode();
    // "Перейти ко входу" of the recovery-success card.
    Q_INVOKABLE void continueToLogin();
    // "Подтвердить" of the code card.
    Q_INVOKABLE void verify() { detached(verifyTask()); }
    // "Сохранить пароль" of the reset card, or Enter in its new-password input.
    Q_INVOKABLE void savePassword() { detached(savePasswordTask()); }
    Q_INVOKABLE void signInWithGoogle() { detached(providerSignInTask(QStringLiteral("google"))); }
    // "Повторить" of the offline and ended-session pages.
    Q_INVOKABLE void retry() { detached(retryTask()); }
    Q_INVOKABLE void finishIntro();
    // "Участвовать как гость" and "Тренировка без аккаунта"; the root navigator opens the pages.
    Q_INVOKABLE void openGuest() { Q_EMIT guestJourneyRequested(); }
    Q_INVOKABLE void openPractice() { Q_EMIT practiceRequested(); }

    // The commands as tasks that end when the command has ended; they never fail.
    [[nodiscard]] QCoro::Task<> startTask();
    [[nodiscard]] QCoro::Task<> submitTask();
    [[nodiscard]] QCoro::Task<> verifyTask();
    [[nodiscard]] QCoro::Task<> savePasswordTask();
    [[nodiscard]] QCoro::Task<> providerSignInTask(QString provider);
    [[nodiscard]] QCoro::Task<> retryTask();
    [[nodiscard]] QCoro::Task<> backTask();

Q_SIGNALS:
    void controllerChanged();
    void changed();
    void fieldsChanged();
    // A command started: the inputs give up the keyboard focus.
    void focusReleased();
    void guestJourneyRequested();
    void practiceRequested();

private:
    void followController();
    void setError(const QString& error);
    void setBusy(bool busy);
    void leaveRecoveryToRequest();
    [[nodiscard]] AppEnvironment environment() const;
    [[nodiscard]] QCoro::Task<> restoreTask();
    [[nodiscard]] QCoro::Task<> cancelVerificationTask();

    QPointer<AuthController> m_controller;
    QString m_email;
    QString m_password;
    QString m_code;
    QString m_newPassword;
    bool m_registering = false;
    bool m_recovering = false;
    RecoveryStage m_recoveryStage = RecoveryStage::request;
    std::optional<QString> m_recoveryChallenge;
    QString m_error;
    bool m_busy = false;
    bool m_saving = false;
    bool m_verifying = false;
    bool m_introSeen = false;
    bool m_reducedMotion = false;
    bool m_applicationActive = true;
    bool m_started = false;
    std::optional<AuthStatus> m_previousStatus;
};

} // namespace velmarisa
