#pragma once

#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmarisa {

class ProductRepository;

// "Обратная связь": one free-text message to support. The same text sent again after a failure keeps
// its idempotency key, so the service can tell a repeat; an edited text gets a new one. A failure keeps
// the text; success closes the screen.
class K4SupportScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in session.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// The message as typed.
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    /// A send is running.
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    /// A message shown for four seconds; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    static constexpr int kMaximumLength = 4000;

    explicit K4SupportScreenState(QObject* parent = nullptr);
    ~K4SupportScreenState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] const QString& message() const { return m_message; }
    void setMessage(const QString& text);
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // "Отправить"; ignored for a blank message or while sending.
    Q_INVOKABLE void send();

Q_SIGNALS:
    void changed();
    void noticeChanged();
    // The message was accepted: the screen closes.
    void sent();

private:
    [[nodiscard]] QCoro::Task<> runSend(QString text, QString key);
    void showNotice(const QString& text);

    QPointer<SessionContext> m_session;
    std::shared_ptr<ProductRepository> m_products;
    QString m_message;
    bool m_sending = false;
    // The trimmed text of the last attempt and the key it went with.
    QString m_lastText;
    QString m_lastKey;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
