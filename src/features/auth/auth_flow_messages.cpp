/*
 * Turns refusal codes of sign-in, registration, provider sign-in and password reset into the
 * Russian text a screen shows. Each group pairs a function that maps a code with one that takes no
 * argument, for errors that bring no such code. Codes are matched exactly, case included, and one
 * without a text of its own falls through to its group's last return. Nothing is kept between
 * calls except one constant table.
 */
#include "auth_flow_messages.h"

#include <QHash>

namespace velmarisa::auth_flow_messages {

QString formFailure(const QString& code, AppEnvironment environment) {
    // Built once, on the first call. AUTHENTICATION_FAILED and INVALID_CREDENTIALS carry the same
    // text, so the screen does not tell the two apart.
    static const QHash<QString, QString> known{
        {QStringLiteral("PARENTAL_CONSENT_REQUIRED"),
         QStringLiteral("Детский аккаунт создаётся родителем в семейном кабинете.")},
        {QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"),
         QStringLiteral("Эта почта уже зарегистрирована. Войдите или восстановите пароль.")},
        {QStringLiteral("INVALID_IDENTIFIER"), QStringLiteral("Проверьте формат электронной почты.")},
        {QStringLiteral("AUTHENTICATION_FAILED"),
         QStringLiteral(
             "Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля.")},
        {QStringLiteral("INVALID_CREDENTIALS"),
         QStringLiteral(
             "Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля.")},
        {QStringLiteral("INVALID_DATE_OF_BIRTH"), QStringLiteral("Проверьте дату рождения.")},
        {QStringLiteral("PASSWORD_POLICY"),
         QStringLiteral("Пароль должен содержать не менее 12 символов, строчную и заглавную буквы и цифру.")},
        {QStringLiteral("INVALID_REQUEST"),
         QStringLiteral(
             "Проверьте заполнение всех полей. Пароль — не менее 12 символов с буквами и цифрами.")},
        {QStringLiteral("VERIFICATION_DELIVERY_FAILED"),
         QStringLiteral("Не удалось отправить письмо. Проверьте адрес и повторите попытку.")},
    };
    const auto found = known.constFind(code);
    if (found != known.cend())
        return *found;
    // The table is searched first, so the environment matters only for a code it lacks: "X1" gives
    // the general text in production and the test prefix followed by "X1" elsewhere.
    if (environment == AppEnvironment::production)
        return QStringLiteral("Не удалось выполнить операцию. Проверьте данные и повторите позже.");
    return QStringLiteral("Ошибка тестовой среды: ") + code;
}

QString formUnexpected() {
    return QStringLiteral(
        "Не удалось подготовить защищённую сессию. Перезапустите приложение и повторите попытку.");
}

QString providerFailure(const QString& code) {
    if (code == QLatin1String("PROVIDER_CANCELLED"))
        return {};
    if (code == QLatin1String("PROVIDER_UNAVAILABLE"))
        return QStringLiteral("Этот способ входа пока недоступен. Войдите по почте.");
    if (code == QLatin1String("PROVIDER_TIMEOUT"))
        return QStringLiteral("Время ожидания истекло. Нажмите Google и завершите вход в браузере.");
    // INVALID_PROVIDER_PROOF from DesktopGoogleClient ends here, as does a code this function does
    // not know.
    return QStringLiteral("Не удалось войти. Попробуйте ещё раз.");
}

QString providerUnexpected() {
    return QStringLiteral("Не удалось подключиться. Попробуйте ещё раз.");
}

QString resetFailure(const QString& code) {
    if (code == QLatin1String("INVALID_OR_EXPIRED_CHALLENGE"))
        return QStringLiteral("Код неверен или истёк.");
    // Every code other than the one above gets the password text, an unknown one included.
    return QStringLiteral("Пароль не соответствует требованиям безопасности.");
}

QString resetUnexpected() {
    return QStringLiteral("Нет связи с сервером. Проверьте интернет и повторите попытку.");
}

} // namespace velmarisa::auth_flow_messages
