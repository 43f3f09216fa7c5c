/*
 * Turns the controller's session status, a few local mode flags and the recovery stage into one
 * page, and derives the card's variant and texts from that page on each read. Controller changes
 * arrive through followController, which resets the form on a return to signed-out and passes the
 * signal on to the views. The commands are coroutines: they check their input, raise a running
 * flag, await the controller or its API, then publish the outcome with changed. Successful
 * sign-ins set no page here; the page moves when the controller's status does. A controller must
 * be set before start has any effect.
 */
#include "auth_flow.h"

#include "auth_flow_messages.h"

#include <QJsonObject>
#include <QMetaEnum>

namespace velmarisa {

namespace {

// Gives the enumerator's own spelling, so RecoveryStage::invalidCode becomes "invalidCode". The
// views receive these strings, so renaming an enumerator changes what they compare against. E has
// to be registered with Q_ENUM for the lookup to work.
template <typename E> QString enumName(E value) {
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
}

} // namespace

AuthFlow::AuthFlow(QObject* parent) : QObject(parent) {}

// Goes through setController rather than initialising the pointer, so that the signal connection
// and the remembered status are set up as well.
AuthFlow::AuthFlow(AuthController* controller, QObject* parent) : QObject(parent) {
    setController(controller);
}

void AuthFlow::setController(AuthController* controller) {
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // The status of the former controller must not take part in the first comparison made for the
    // new one.
    m_previousStatus.reset();
    if (m_controller) {
        // Seeding with the current status keeps the first signal from an already signed-out
        // controller from looking like a return to signed-out, which would wipe what the player
        // has typed.
        m_previousStatus = m_controller->status();
        connect(m_controller, &AuthController::changed, this, &AuthFlow::followController);
    }
    Q_EMIT controllerChanged();
    Q_EMIT changed();
}

void AuthFlow::followController() {
    const AuthStatus status = m_controller->status();
    // True only on the transition. signedIn to signedOut resets the form, while signedOut to
    // signedOut does not: the controller's changed signal also covers providerBusy and
    // awaitingCode, and those must not clear a half-filled form.
    const bool cameBackSignedOut =
        status == AuthStatus::signedOut && m_previousStatus != AuthStatus::signedOut;
    m_previousStatus = status;
    if (cameBackSignedOut) {
        // A failed sign-in, a sign-out or an ended session: a fresh login form that keeps the address.
        m_registering = false;
        m_recovering = false;
        m_error.clear();
        if (!m_password.isEmpty()) {
            m_password.clear();
            Q_EMIT fieldsChanged();
        }
    }
    // Sent even when nothing was reset, because page() and providerBusy() read the controller live
    // and the views learn of its changes only through this signal.
    Q_EMIT changed();
}

// The controller's status decides first; the local flags matter only while signed out. Within
// signedOut the order counts: the intro hides the card until it is seen or motion is reduced, then
// recovery success, then the reset card, and the form is what remains.
AuthFlow::Page AuthFlow::page() const {
    if (!m_controller)
        return Page::Loading;
    switch (m_controller->status()) {
    case AuthStatus::signedOut:
        if (!m_introSeen && !m_reducedMotion)
            return Page::Intro;
        if (m_recovering && m_recoveryStage == RecoveryStage::success)
            return Page::RecoverySuccess;
        // The reset card needs both a stage past request and a challenge to send with the new
        // password. A leftover challenge alone, as continueToLogin leaves behind, does not open
        // it.
        if (m_recovering && m_recoveryStage != RecoveryStage::request && m_recoveryChallenge)
            return Page::Reset;
        return Page::Form;
    case AuthStatus::offline:
        return Page::Offline;
    case AuthStatus::suspended:
        return Page::Suspended;
    case AuthStatus::expired:
        return Page::Expired;
    case AuthStatus::signedIn:
        return Page::SignedIn;
    case AuthStatus::verification:
        return Page::Verification;
    case AuthStatus::loading:
        return Page::Loading;
    }
    return Page::Loading;
}

// Derived from page(), so card and page cannot disagree. For example, recovering with stage
// codeAndPassword and a challenge gives Page::Reset and recovery; after a refused code the page is
// the same but the variant is recoveryError.
std::optional<AuthFlow::ApprovedAuthVariant> AuthFlow::variant() const {
    switch (page()) {
    case Page::Form:
        if (m_recovering)
            return ApprovedAuthVariant::recovery;
        return m_registering ? ApprovedAuthVariant::registration : ApprovedAuthVariant::login;
    case Page::Verification:
        return ApprovedAuthVariant::verification;
    case Page::Reset:
        return m_recoveryStage == RecoveryStage::invalidCode ? ApprovedAuthVariant::recoveryError
                                                             : ApprovedAuthVariant::recovery;
    case Page::RecoverySuccess:
        return ApprovedAuthVariant::recovery;
    default:
        return std::nullopt;
    }
}

QString AuthFlow::variantName() const {
    const auto current = variant();
    return current ? enumName(*current) : QString();
}

QString AuthFlow::title() const {
    switch (page()) {
    case Page::Form:
        if (m_recovering)
            return QStringLiteral("Восстановление доступа");
        return m_registering ? QStringLiteral("Создать аккаунт") : QStringLiteral("Добро пожаловать");
    case Page::Verification:
        return QStringLiteral("Подтвердите почту");
    case Page::Reset:
        return m_recoveryStage == RecoveryStage::invalidCode ? QStringLiteral("Код не принят")
                                                             : QStringLiteral("Новый пароль");
    case Page::RecoverySuccess:
        return QStringLiteral("Пароль изменён");
    case Page::Offline:
        return QStringLiteral("Нет подключения");
    case Page::Suspended:
        return QStringLiteral("Аккаунт приостановлен");
    case Page::Expired:
        return QStringLiteral("Сессия завершена");
    // Intro, Loading and SignedIn have no title of their own.
    default:
        return {};
    }
}

QString AuthFlow::subtitle() const {
    switch (page()) {
    case Page::Form:
        if (m_recovering)
            return QStringLiteral("Укажите почту, привязанную к аккаунту. Мы отправим шестизначный код для "
                                  "смены пароля.");
        return m_registering ? QStringLiteral("Ваш профиль, результаты и достижения — в одном месте.")
                             : QStringLiteral("Защищённый вход в Велмарису");
    case Page::Verification:
        return QStringLiteral("Мы отправили шестизначный код на указанную почту");
    case Page::Reset:
        return QStringLiteral(
            "Если аккаунт существует, письмо с шестизначным кодом уже отправлено. Проверьте "
            "также папку «Спам».");
    case Page::RecoverySuccess:
        return QStringLiteral("Все прежние сессии завершены. Войдите с новым паролем.");
    case Page::Offline:
        return QStringLiteral("Сессия будет проверена после восстановления сети.");
    case Page::Suspended:
        return QStringLiteral("Доступ ограничен. Обратитесь в поддержку.");
    case Page::Expired:
        return QStringLiteral("Войдите снова, чтобы продолжить.");
    default:
        return {};
    }
}

bool AuthFlow::retryAvailable() const {
    const Page current = page();
    return current == Page::Offline || current == Page::Expired;
}

bool AuthFlow::backAvailable() const {
    switch (page()) {
    case Page::Form:
        // Plain login is the root of the form, so only registration and recovery have somewhere to
        // go back to.
        return !loginMode();
    case Page::Verification:
    case Page::Reset:
    case Page::RecoverySuccess:
        return true;
    default:
        return false;
    }
}

QString AuthFlow::recoveryStageName() const {
    return enumName(m_recoveryStage);
}

QString AuthFlow::passwordLabel() const {
    if (m_recovering)
        return {};
    return m_registering ? QStringLiteral("Новый пароль") : QStringLiteral("Пароль");
}

QString AuthFlow::submitLabel() const {
    // Recovery is tested before busy because it has its own progress text. Busy is shared with the
    // provider sign-in, so that command also switches the login button to its checking label.
    if (m_recovering)
        return m_busy ? QStringLiteral("Отправляем письмо…") : QStringLiteral("Отправить инструкцию");
    if (m_busy)
        return QStringLiteral("Проверяем данные…");
    return m_registering ? QStringLiteral("Продолжить") : QStringLiteral("Войти");
}

QString AuthFlow::firstLinkLabel() const {
    return m_registering ? QStringLiteral("У меня уже есть аккаунт") : QStringLiteral("Регистрация");
}

QString AuthFlow::secondLinkLabel() const {
    return m_recovering ? QStringLiteral("Вернуться ко входу") : QStringLiteral("Забыли пароль?");
}

QString AuthFlow::saveLabel() const {
    return m_saving ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить пароль");
}

void AuthFlow::setReducedMotion(bool reducedMotion) {
    if (m_reducedMotion == reducedMotion)
        return;
    m_reducedMotion = reducedMotion;
    Q_EMIT changed();
}

void AuthFlow::setApplicationActive(bool active) {
    if (m_applicationActive == active)
        return;
    m_applicationActive = active;
    Q_EMIT changed();
    // Runs only when the application becomes active again, since an unchanged value has returned
    // above. Other statuses are left alone; only offline has a session check still to be made.
    if (active && m_controller && m_controller->status() == AuthStatus::offline)
        detached(restoreTask());
}

void AuthFlow::setEmail(const QString& email) {
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT fieldsChanged();
}

void AuthFlow::setPassword(const QString& password) {
    if (m_password == password)
        return;
    m_password = password;
    Q_EMIT fieldsChanged();
}

void AuthFlow::setCode(const QString& code) {
    // Keeps the first six characters without checking that they are digits: "1234567" becomes
    // "123456". If "123456" was already stored, the value has not changed, yet the input still
    // shows seven characters.
    const QString limited = code.left(codeLength);
    if (m_code == limited) {
        // The input may hold more than was accepted; tell it to show the kept text again.
        if (limited != code)
            Q_EMIT fieldsChanged();
        return;
    }
    m_code = limited;
    Q_EMIT fieldsChanged();
}

void AuthFlow::setNewPassword(const QString& newPassword) {
    if (m_newPassword == newPassword)
        return;
    m_newPassword = newPassword;
    Q_EMIT fieldsChanged();
}

void AuthFlow::setError(const QString& error) {
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT changed();
}

void AuthFlow::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

AppEnvironment AuthFlow::environment() const {
    // Without a controller there is no configuration to ask, so production is assumed when
    // choosing the failure text.
    return m_controller ? m_controller->api().config().environment() : AppEnvironment::production;
}

void AuthFlow::start() {
    detached(startTask());
}

QCoro::Task<> AuthFlow::startTask() {
    if (m_started || !m_controller)
        co_return;
    // Set only once a controller is present, so a start() that came too early does not use up the
    // single restore.
    m_started = true;
    co_await restoreTask();
}

QCoro::Task<> AuthFlow::restoreTask() {
    // The controller outlives every flow; restore never fails.
    QPointer controller = m_controller;
    if (controller)
        co_await controller->restore();
}

// Offline still has a stored session worth checking again. An expired one has nothing to restore,
// so the controller is asked for the signed-out state instead.
QCoro::Task<> AuthFlow::retryTask() {
    if (!m_controller)
        co_return;
    switch (m_controller->status()) {
    case AuthStatus::offline:
        co_await restoreTask();
        break;
    case AuthStatus::expired:
        m_controller->showSignedOut();
        break;
    default:
        break;
    }
}

void AuthFlow::finishIntro() {
    if (m_introSeen)
        return;
    m_introSeen = true;
    Q_EMIT changed();
}

// Registration and recovery exclude each other: both toggles clear the opposite flag, and the
// getters that test recovering first rely on that.
void AuthFlow::toggleRegistration() {
    m_registering = !m_registering;
    m_recovering = false;
    Q_EMIT changed();
}

void AuthFlow::toggleRecovery() {
    m_recovering = !m_recovering;
    m_registering = false;
    // Reset in both directions, so recovery entered again begins with the address request.
    // followController clears only the mode flag and may leave an old stage behind.
    m_recoveryStage = RecoveryStage::request;
    m_recoveryChallenge.reset();
    m_error.clear();
    Q_EMIT changed();
}

// Stays in recovery mode. With the stage back at request, page() falls through to the form, where
// the address is still filled in and can be sent again for a new challenge.
void AuthFlow::leaveRecoveryToRequest() {
    m_recoveryStage = RecoveryStage::request;
    m_recoveryChallenge.reset();
    m_error.clear();
    Q_EMIT changed();
}

void AuthFlow::requestNewCode() {
    leaveRecoveryToRequest();
}

void AuthFlow::continueToLogin() {
    m_recovering = false;
    m_recoveryStage = RecoveryStage::request;
    // The old password no longer applies after a reset, and the code is spent. The address stays
    // for the coming login.
    m_password.clear();
    m_newPassword.clear();
    m_code.clear();
    Q_EMIT fieldsChanged();
    Q_EMIT changed();
}

void AuthFlow::back() {
    detached(backTask());
}

// The action follows the page shown. Only Verification waits for the service; the other cases
// finish at once on local state.
QCoro::Task<> AuthFlow::backTask() {
    switch (page()) {
    case Page::Form:
        m_registering = false;
        m_recovering = false;
        m_recoveryStage = RecoveryStage::request;
        m_error.clear();
        Q_EMIT changed();
        break;
    case Page::Reset:
        leaveRecoveryToRequest();
        break;
    case Page::RecoverySuccess:
        // Unlike "Перейти ко входу", the inputs keep what was typed.
        m_recovering = false;
        m_recoveryStage = RecoveryStage::request;
        Q_EMIT changed();
        break;
    case Page::Verification:
        co_await cancelVerificationTask();
        break;
    default:
        break;
    }
}

QCoro::Task<> AuthFlow::cancelVerificationTask() {
    QPointer controller = m_controller;
    if (!controller)
        co_return;
    try {
        // Leaving the code card means giving up the pending sign-in. No flag is changed here: the
        // form returns when the controller reports signedOut and followController handles it.
        co_await controller->logout();
    } catch (...) {
        // The controller has signed out locally whatever the service said; the form comes back.
    }
}

QCoro::Task<> AuthFlow::submitTask() {
    // providerSignInTask uses the same flag, so a form submit and a provider sign-in started from
    // this flow cannot overlap. A refused press leaves the focus and the error untouched.
    if (m_busy || !m_controller)
        co_return;
    Q_EMIT focusReleased();
    // Only the copy that is sent is trimmed: " a@b " goes out as "a@b" while the input keeps its
    // spaces. The password is passed on exactly as typed.
    const QString identifier = m_email.trimmed();
    if (identifier.isEmpty()) {
        setError(QStringLiteral("Укажите почту, привязанную к аккаунту."));
        co_return;
    }
    // The only check of the address here; the service refuses malformed ones with INVALID_IDENTIFIER.
    if (!identifier.contains(QLatin1Char('@'))) {
        setError(QStringLiteral("Укажите корректный адрес электронной почты."));
        co_return;
    }
    // The flow or the controller may be destroyed while the request runs. These guarded pointers
    // become null then, and self is tested before the outcome is written to the members.
    QPointer self(this);
    QPointer controller = m_controller;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();

    // Held locally until the request has ended. A failed sign-in can bring the controller back to
    // signedOut meanwhile, and followController clears m_error then; a text stored earlier would
    // be lost.
    std::optional<QString> message;
    try {
        if (m_recovering) {
            const QJsonObject answer = co_await controller->api().recovery(identifier);
            // A missing challengeId, or one that is not a string, such as a number, is treated as
            // a failure: without it the reset card could not send the new password. The stage then
            // stays at request.
            const QJsonValue challenge = answer.value(QLatin1String("challengeId"));
            if (!self || !challenge.isString())
                throw AuthFailure(QStringLiteral("RECOVERY_RESPONSE_INVALID"));
            m_recoveryChallenge = challenge.toString();
            m_recoveryStage = RecoveryStage::codeAndPassword;
        } else if (m_registering) {
            co_await controller->registerAccount(identifier, m_password);
        } else {
            co_await controller->login(identifier, m_password);
        }
    } catch (const AuthFailure& failure) {
        message = auth_flow_messages::formFailure(failure.code(), environment());
    } catch (...) {
        message = auth_flow_messages::formUnexpected();
    }
    if (!self)
        co_return;
    if (message)
        m_error = *message;
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<> AuthFlow::verifyTask() {
    // The card shows no busy state, but a second press must not send the code twice.
    if (m_verifying || !m_controller)
        co_return;
    QPointer self(this);
    QPointer controller = m_controller;
    // A flag separate from m_busy and not announced by a signal, because no property shows it.
    m_verifying = true;
    bool failed = false;
    try {
        co_await controller->verify(m_code);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    m_verifying = false;
    // Whatever the reason for the failure, the player gets the same text and stays free to try
    // again.
    if (failed)
        setError(QStringLiteral("Код неверен или истёк."));
}

QCoro::Task<> AuthFlow::savePasswordTask() {
    if (m_saving || !m_controller)
        co_return;
    Q_EMIT focusReleased();
    // setCode already limits the length to six, so a trimmed size of six also proves there are no
    // outer spaces and m_code can be sent as it is. " 12345" trims to five characters and is
    // refused. The challenge check makes the dereference below valid.
    if (m_code.trimmed().size() != codeLength || m_newPassword.isEmpty() || !m_recoveryChallenge) {
        setError(QStringLiteral("Введите шестизначный код и новый пароль."));
        co_return;
    }
    QPointer self(this);
    QPointer controller = m_controller;
    m_saving = true;
    m_error.clear();
    Q_EMIT changed();

    std::optional<QString> message;
    try {
        co_await controller->api().resetPassword(*m_recoveryChallenge, m_code, m_newPassword);
        if (self)
            m_recoveryStage = RecoveryStage::success;
    } catch (const AuthFailure& failure) {
        message = auth_flow_messages::resetFailure(failure.code());
        // Only this code marks the entered code as refused. The challenge is kept, so the reset
        // card stays open in its error variant and offers another attempt. Other failures show
        // their text and leave the stage as it was.
        if (self && failure.code() == QLatin1String("INVALID_OR_EXPIRED_CHALLENGE"))
            m_recoveryStage = RecoveryStage::invalidCode;
    } catch (...) {
        message = auth_flow_messages::resetUnexpected();
    }
    if (!self)
        co_return;
    if (message)
        m_error = *message;
    m_saving = false;
    Q_EMIT changed();
}

QCoro::Task<> AuthFlow::providerSignInTask(QString provider) {
    if (m_busy || !m_controller)
        co_return;
    Q_EMIT focusReleased();
    QPointer self(this);
    QPointer controller = m_controller;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();

    QString message;
    try {
        co_await controller->providerLogin(provider);
    } catch (const AuthFailure& failure) {
        message = auth_flow_messages::providerFailure(failure.code());
    } catch (...) {
        message = auth_flow_messages::providerUnexpected();
    }
    if (!self)
        co_return;
    // Assigned without a condition: after success the message is still empty, which leaves no
    // error shown.
    m_error = message;
    m_busy = false;
    Q_EMIT changed();
}

} // namespace velmarisa
