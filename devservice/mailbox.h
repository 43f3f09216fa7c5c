#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace devservice {

struct MailMessage {
    QString to;
    QString purpose; // "registration", "recovery", "access", "family" (a child's address, for its guardian)
    QString subject;
    QString body;
    QString code;
    QDateTime sentAt;

    [[nodiscard]] QJsonObject toJson() const;
};

// The development mailbox: every message the service would e-mail, kept for the demo and the tests to read.
class Mailbox {
public:
    // False when delivery is switched off, as a failing mail provider would behave.
    bool sendCode(const QString& to, const QString& purpose, const QString& code, const QDateTime& now);

    [[nodiscard]] QList<MailMessage> messagesTo(const QString& address) const;
    // The code of the newest message to `address`, optionally of one purpose only.
    [[nodiscard]] std::optional<QString> lastCode(const QString& address, const QString& purpose = {}) const;
    [[nodiscard]] qsizetype size() const { return m_messages.size(); }

    void setDeliveryFailing(bool failing) { m_failing = failing; }
    [[nodiscard]] bool deliveryFailing() const { return m_failing; }
    void clear() { m_messages.clear(); }

private:
    QList<MailMessage> m_messages;
    bool m_failing = false;
};

} // namespace devservice
