/*
 * Loads the account's security data into three row models and runs the commands that change it.
 * The public methods raise a busy flag or the generation, then start a detached coroutine, which
 * gets an access token, sends its requests and checks that the object still exists before touching
 * members again. Successful session and password commands call load() instead of editing the rows
 * in place. setSession() has to come before load(), otherwise the load ends as Failed.
 */
#include "k4_security_screen_state.h"

#include "async/detached.h"
#include "async/first_failure.h"
#include "features/auth/auth_api.h"
#include "features/profile/product_repository.h"
#include "json/readers.h"

#include <QJsonArray>

#include <stdexcept>

namespace velmarisa {

namespace {

constexpr int kNoticeMs = 4000;

QStringList providersOf(const QJsonObject& access) {
    QStringList providers;
    for (const QJsonValue provider : access.value(QLatin1String("providers")).toArray())
        providers.append(json::textOrEmpty(provider));
    return providers;
}

} // namespace

K4SecurityScreenState::K4SecurityScreenState(QObject* parent) : QObject(parent) {
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

K4SecurityScreenState::~K4SecurityScreenState() = default;

void K4SecurityScreenState::setSession(SessionContext* session) {
    m_session = session;
    // Both pointers are set or cleared together, which is why runLoad() can check auth alone
    // before it uses products.
    m_auth = session ? std::make_shared<AuthApi>(session->config(), session->http()) : nullptr;
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
}

QString K4SecurityScreenState::emailActionText() const {
    return hasEmail() ? QStringLiteral("Изменить почту") : QStringLiteral("Добавить почту");
}

void K4SecurityScreenState::setCurrentPassword(const QString& text) {
    if (text == m_currentPassword)
        return;
    m_currentPassword = text;
    Q_EMIT changed();
}

void K4SecurityScreenState::setNewPassword(const QString& text) {
    if (text == m_newPassword)
        return;
    m_newPassword = text;
    Q_EMIT changed();
}

void K4SecurityScreenState::load() {
    // Raising the generation makes a load already under way drop its result, so the load started
    // last decides what is shown.
    detached(runLoad(++m_generation));
}

QCoro::Task<> K4SecurityScreenState::runLoad(int generation) {
    // The local shared pointers keep the API objects alive across suspensions even if the session
    // is replaced; self turns null if this object is destroyed meanwhile.
    QPointer self(this);
    const std::shared_ptr<AuthApi> auth = m_auth;
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    try {
        if (!auth || !session)
            throw std::runtime_error("the security screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        // The three requests run at once.
        auto sessionsRequest = auth->sessions(token);
        auto profileRequest = products->profile(token);
        auto accessRequest = auth->accessSettings(token);
        // A failure is held back until all three requests have been awaited and is thrown
        // afterwards, so no partial result is stored.
        std::exception_ptr failure;
        const QJsonObject sessions = co_await keepingFirstFailure(std::move(sessionsRequest), &failure);
        const QJsonObject profile = co_await keepingFirstFailure(std::move(profileRequest), &failure);
        const QJsonObject access = co_await keepingFirstFailure(std::move(accessRequest), &failure);
        // An outdated load leaves before its failure is looked at, so an old error cannot replace
        // newer content.
        if (!self || generation != m_generation)
            co_return;
        if (failure)
            std::rethrow_exception(failure);
        m_sessions.update(sessionRowsOf(sessions));
        m_emails.update(emailRowsOf(access));
        m_identifiers.update(identifierRowsOf(profile));
        m_providersText = velmarisa::providersText(providersOf(access));
        // Nothing but a JSON true counts; a missing value, 1 or the string "true" gives false.
        m_hasPassword = access.value(QLatin1String("hasPassword")) == QJsonValue(true);
        m_state = State::Ready;
        Q_EMIT changed();
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        // Rows from an earlier successful load stay in the models; just the state tells of the
        // failure.
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

void K4SecurityScreenState::endSession(const QString& sessionId) {
    if (m_sessionsBusy)
        return;
    // Both session commands share this flag, so they exclude each other; it is raised before the
    // coroutine starts and lowered at its end.
    m_sessionsBusy = true;
    Q_EMIT changed();
    detached(runSessionCommand(sessionId));
}

void K4SecurityScreenState::endOtherSessions() {
    if (m_sessionsBusy)
        return;
    m_sessionsBusy = true;
    Q_EMIT changed();
    detached(runSessionCommand(std::nullopt));
}

QCoro::Task<> K4SecurityScreenState::runSessionCommand(std::optional<QString> sessionId) {
    QPointer self(this);
    const std::shared_ptr<AuthApi> auth = m_auth;
    SessionContext* session = m_session;
    bool done = false;
    try {
        if (!auth || !session)
            throw std::runtime_error("the security screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        if (sessionId)
            co_await auth->revokeSession(token, *sessionId);
        else
            co_await auth->logoutAll(token);
        done = true;
    } catch (...) {
        done = false;
    }
    if (!self)
        co_return;
    // The reload is detached, so the busy flag drops without waiting for the new rows.
    if (done)
        load();
    else
        showNotice(QStringLiteral("Не удалось завершить сессии. Попробуйте ещё раз."));
    m_sessionsBusy = false;
    Q_EMIT changed();
}

void K4SecurityScreenState::changePassword() {
    if (m_passwordBusy)
        return;
    m_passwordBusy = true;
    Q_EMIT changed();
    // The passwords are passed by value, so typing during the request does not alter what is sent.
    detached(runPasswordChange(m_currentPassword, m_newPassword));
}

QCoro::Task<> K4SecurityScreenState::runPasswordChange(QString currentPassword, QString newPassword) {
    QPointer self(this);
    const std::shared_ptr<AuthApi> auth = m_auth;
    SessionContext* session = m_session;
    bool done = false;
    try {
        if (!auth || !session)
            throw std::runtime_error("the security screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        co_await auth->changePassword(token, currentPassword, newPassword);
        done = true;
    } catch (...) {
        done = false;
    }
    if (!self)
        co_return;
    if (done) {
        // The fields are cleared without their setters; the changed() at the end announces it.
        // After a failure the typed text stays for another try.
        m_currentPassword.clear();
        m_newPassword.clear();
        showNotice(QStringLiteral("Пароль изменён"));
        load();
    } else {
        showNotice(QStringLiteral("Проверьте текущий и новый пароль"));
    }
    m_passwordBusy = false;
    Q_EMIT changed();
}

void K4SecurityScreenState::accessChanged(bool emailMode) {
    load();
    showNotice(emailMode ? QStringLiteral("Почта подтверждена и сохранена")
                         : QStringLiteral("Пароль задан. Можно входить по почте в тот же аккаунт."));
}

// The timeout calls this with empty text, which clears the notice; starting the timer then as well
// would make it fire over and over. A new notice during the wait restarts the full interval.
void K4SecurityScreenState::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    if (!text.isEmpty())
        m_noticeTimer.start();
}

} // namespace velmarisa
