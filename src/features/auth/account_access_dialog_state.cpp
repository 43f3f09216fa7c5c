/*
 * Drives a two-step dialog that changes the sign-in address or sets a first password. begin()
 * resets it for one of the two modes; submit() then runs runStart(), whose answer supplies the
 * action token, and later runConfirm(), which sends that token with the code. m_busy bars both
 * begin() and submit() while a request runs. Both coroutines turn failures into m_error and
 * release m_busy at their end, and confirmed() follows only a successful second step.
 */
#include "account_access_dialog_state.h"

#include "async/detached.h"
#include "features/auth/auth_api.h"
#include "network/api_failures.h"
#include "network/request_id.h"

#include <QRegularExpression>

#include <stdexcept>

namespace velmarisa {

namespace {

// The number is also written out in the messages of failureText() and submit(), which have to
// change with it.
constexpr qsizetype kMinimumPasswordLength = 12;

// Only an AuthFailure carries a code. Anything else, such as a missing session or an unusable
// answer, gives an empty one, for which failureText() returns its general message.
QString failureCode(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AuthFailure& refused) {
        return refused.code();
    } catch (...) {
        return {};
    }
}

} // namespace

AccountAccessDialogState::AccountAccessDialogState(QObject* parent) : QObject(parent) {}

AccountAccessDialogState::~AccountAccessDialogState() = default;

void AccountAccessDialogState::setSession(SessionContext* session) {
    m_session = session;
    // Each session gets its own client, and a null session drops it. A request already running
    // holds its own reference and is not cut short.
    m_auth = session ? std::make_shared<AuthApi>(session->config(), session->http()) : nullptr;
}

// `input` is the member to change. Unchanged text emits nothing, so a field bound in both
// directions settles. An error on display stays until the next submit() or begin().
void AccountAccessDialogState::setInput(QString& input, const QString& text) {
    if (input == text)
        return;
    input = text;
    Q_EMIT changed();
}

QString AccountAccessDialogState::title() const {
    return m_emailMode ? QStringLiteral("Почта для входа") : QStringLiteral("Задать пароль");
}

QString AccountAccessDialogState::text() const {
    if (codeStep()) {
        const QString destination =
            m_destinationHint.isEmpty() ? QStringLiteral("вашу почту") : m_destinationHint;
        return QStringLiteral("Введите код, отправленный на ") + destination +
               QStringLiteral(". Он действует 15 минут.");
    }
    return m_emailMode ? QStringLiteral("Подтвердите новый адрес кодом из письма. Профиль и результаты "
                                        "сохранятся; вход через Apple и Google останется.")
                       : QStringLiteral("Пароля у этого аккаунта ещё нет. Подтвердите почту и задайте пароль "
                                        "для входа в тот же профиль.");
}

QString AccountAccessDialogState::primaryLabel() const {
    if (m_busy)
        return QStringLiteral("Проверяем…");
    return codeStep() ? QStringLiteral("Подтвердить") : QStringLiteral("Получить код");
}

QString AccountAccessDialogState::failureText(const QString& code) {
    static const QHash<QString, QString> texts{
        {QStringLiteral("RECENT_PROVIDER_LOGIN_REQUIRED"),
         QStringLiteral("Для защиты аккаунта выйдите и снова войдите через Apple или Google, затем повторите "
                        "в течение 5 минут.")},
        {QStringLiteral("VERIFIED_EMAIL_REQUIRED"),
         QStringLiteral("Сначала добавьте и подтвердите почту в разделе «Безопасность».")},
        {QStringLiteral("EMAIL_UNAVAILABLE"),
         QStringLiteral("Этот адрес уже используется. Автоматически объединить аккаунты нельзя.")},
        {QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Текущий пароль не подходит.")},
        {QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"),
         QStringLiteral("Код неверен, истёк или исчерпаны попытки. Закройте окно и запросите новый.")},
        {QStringLiteral("ACCESS_STATE_CHANGED"),
         QStringLiteral("Данные входа изменились. Закройте окно и повторите запрос.")},
        {QStringLiteral("PASSWORD_POLICY"),
         QStringLiteral("Пароль: минимум 12 символов, заглавная и строчная буквы и цифра.")},
    };
    return texts.value(code, QStringLiteral("Не удалось выполнить действие. Проверьте соединение и повторите "
                                            "попытку."));
}

bool AccountAccessDialogState::acceptablePassword(const QString& password, const QString& repeated) {
    static const QRegularExpression lower(QStringLiteral("[a-zа-я]"));
    static const QRegularExpression upper(QStringLiteral("[A-ZА-Я]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // Latin and Russian letters count alike: "Пароль123456" has exactly 12 characters and passes,
    // while "password1234" is as long but fails for want of a capital.
    return password == repeated && password.size() >= kMinimumPasswordLength && password.contains(lower) &&
           password.contains(upper) && password.contains(digit);
}

void AccountAccessDialogState::begin(bool emailMode, bool asksCurrentPassword) {
    // A running request writes its result into these same fields, so resetting them under it would
    // mix two dialogs.
    if (m_busy)
        return;
    m_emailMode = emailMode;
    m_asksCurrentPassword = asksCurrentPassword;
    m_email.clear();
    m_currentPassword.clear();
    m_code.clear();
    m_newPassword.clear();
    m_repeatedPassword.clear();
    // A token left from an earlier run belongs to another request and must not be confirmed in
    // this one.
    m_actionToken.clear();
    m_destinationHint.clear();
    m_error.clear();
    Q_EMIT changed();
}

void AccountAccessDialogState::submit() {
    if (m_busy)
        return;
    if (codeStep()) {
        // The whole trimmed text must be six digits: " 012345 " passes and keeps its leading zero,
        // "12345" and "12345a" do not.
        static const QRegularExpression sixDigits(QStringLiteral("\\A[0-9]{6}\\z"));
        if (!sixDigits.match(m_code.trimmed()).hasMatch()) {
            // A failed local check returns before m_busy is set, so nothing is sent and the user
            // can submit again at once.
            m_error = QStringLiteral("Введите 6 цифр из письма.");
            Q_EMIT changed();
            return;
        }
        // Changing the address involves no new password, so the check applies to the password mode
        // only.
        if (!m_emailMode && !acceptablePassword(m_newPassword, m_repeatedPassword)) {
            m_error = QStringLiteral("Пароли должны совпадать: минимум 12 символов, заглавная и строчная "
                                     "буквы и цифра.");
            Q_EMIT changed();
            return;
        }
    }
    // Set before the coroutine starts, so a second press during the wait returns at the top.
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    if (codeStep())
        detached(runConfirm());
    else
        detached(runStart());
}

// Built outside the coroutines: GCC 12 miscompiles string literals in braced lists inside a coroutine.
json::OrderedFields AccountAccessDialogState::startBody() const {
    json::OrderedFields body;
    // A new id for every press: each is a request of its own.
    body.append({QStringLiteral("requestId"), newRequestId()});
    body.append(
        {QStringLiteral("action"), m_emailMode ? QStringLiteral("EMAIL") : QStringLiteral("PASSWORD")});
    // Fields that do not apply are left out of the body, not sent empty.
    if (m_emailMode)
        body.append({QStringLiteral("email"), m_email.trimmed()});
    if (m_asksCurrentPassword)
        body.append({QStringLiteral("currentPassword"), m_currentPassword});
    return body;
}

json::OrderedFields AccountAccessDialogState::confirmBody() const {
    json::OrderedFields body;
    body.append({QStringLiteral("actionToken"), m_actionToken});
    body.append({QStringLiteral("code"), m_code.trimmed()});
    // Sent exactly as typed, unlike the trimmed code, because outer spaces are part of a password.
    if (!m_emailMode)
        body.append({QStringLiteral("newPassword"), m_newPassword});
    return body;
}

QCoro::Task<> AccountAccessDialogState::runStart() {
    QPointer self(this);
    // This copy keeps the client alive through the waits even if the dialog is destroyed.
    const std::shared_ptr<AuthApi> auth = m_auth;
    SessionContext* session = m_session;
    // Built before the first wait, so edits made while the request runs do not change what is
    // sent.
    const json::OrderedFields body = startBody();
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        if (!auth || !session)
            throw std::runtime_error("the access dialog has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        answer = co_await auth->startAccessChange(token, body);
        // Without a token the second step would have nothing to confirm, so such an answer is
        // treated as a failure.
        if (!answer.value(QLatin1String("actionToken")).isString() ||
            answer.value(QLatin1String("actionToken")).toString().isEmpty())
            throw std::runtime_error("the service sent no action token");
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing may touch a member before this test: a dialog closed during the request leaves only
    // the locals.
    if (!self)
        co_return;
    if (failure) {
        m_error = failureText(failureCode(failure));
    } else {
        // Only the first request carries the current password, so it is not kept any longer.
        m_currentPassword.clear();
        m_actionToken = answer.value(QLatin1String("actionToken")).toString();
        // A missing hint reads as empty, and text() then says "вашу почту".
        m_destinationHint = answer.value(QLatin1String("destinationHint")).toString();
    }
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<> AccountAccessDialogState::runConfirm() {
    QPointer self(this);
    const std::shared_ptr<AuthApi> auth = m_auth;
    SessionContext* session = m_session;
    const json::OrderedFields body = confirmBody();
    std::exception_ptr failure;
    try {
        if (!auth || !session)
            throw std::runtime_error("the access dialog has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        co_await auth->confirmAccessChange(token, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The action token and the typed fields stay, so a mistyped code can be corrected and
    // submitted again with the same token.
    if (failure)
        m_error = failureText(failureCode(failure));
    // Released before the signals, so that a handler of confirmed() can call begin() without being
    // ignored.
    m_busy = false;
    Q_EMIT changed();
    if (!failure)
        Q_EMIT confirmed(m_emailMode);
}

} // namespace velmarisa
