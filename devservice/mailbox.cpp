/*
 * Builds the service's code letters and keeps them in memory, oldest first, instead of handing
 * them to a mail server. Addresses are normalised both when a message is stored and when one is
 * looked up, so two spellings that normalise alike reach the same messages.
 */
#include "mailbox.h"

#include "account_store.h"

namespace devservice {

namespace {
// Old messages are dropped so that a long demo does not grow without bound.
constexpr qsizetype kMessageLimit = 500;

// Any purpose without a line of its own, "access" included, falls through to the general subject
// about sign-in details.
QString subjectFor(const QString& purpose) {
    if (purpose == QLatin1String("registration"))
        return QStringLiteral("Подтверждение регистрации в Велмарисе");
    if (purpose == QLatin1String("recovery"))
        return QStringLiteral("Восстановление доступа к Велмарисе");
    if (purpose == QLatin1String("family"))
        return QStringLiteral("Подтверждение почты детского аккаунта в Велмарисе");
    return QStringLiteral("Подтверждение данных для входа в Велмарису");
}
} // namespace

QJsonObject MailMessage::toJson() const {
    return {{"to", to},     {"purpose", purpose}, {"subject", subject},
            {"body", body}, {"code", code},       {"sentAt", sentAt.toString(Qt::ISODateWithMs)}};
}

bool Mailbox::sendCode(const QString& to, const QString& purpose, const QString& code, const QDateTime& now) {
    // Leaves before anything is stored, so after a failed delivery lastCode still answers with the
    // earlier code.
    if (m_failing)
        return false;
    const QString body = QStringLiteral("Ваш код: %1. Он действует 15 минут. Если вы не запрашивали код, "
                                        "просто проигнорируйте это письмо.")
                             .arg(code);
    m_messages.append({normalisedEmail(to), purpose, subjectFor(purpose), body, code, now});
    // Each call adds one message, so removing one is enough: the 501st pushes out the oldest.
    if (m_messages.size() > kMessageLimit)
        m_messages.removeFirst();
    return true;
}

QList<MailMessage> Mailbox::messagesTo(const QString& address) const {
    QList<MailMessage> found;
    const QString key = normalisedEmail(address);
    for (const MailMessage& message : m_messages) {
        if (message.to == key)
            found.append(message);
    }
    return found;
}

// Searches from the newest end; an empty purpose matches any message.
std::optional<QString> Mailbox::lastCode(const QString& address, const QString& purpose) const {
    const QString key = normalisedEmail(address);
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->to == key && (purpose.isEmpty() || it->purpose == purpose))
            return it->code;
    }
    return std::nullopt;
}

} // namespace devservice
