#pragma once

#include "notification_api.h"
#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmarisa {

// What every notifications model shares: the session it is given, the client made from it, the first load
// once the view has set everything, and a fresh access token before each request.
// (Subclasses name it as velmarisa::NotificationScreen: the QML tools find a base class only by its full
// name.)
class NotificationScreen : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens and the HTTP client of the screen's requests.
    Q_PROPERTY(
        velmarisa::SessionContext* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED)

public:
    explicit NotificationScreen(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);

    void classBegin() override {}
    void componentComplete() override { start(); }
    // The first load; once only. Tests that build a model without QML call it themselves.
    void start();

Q_SIGNALS:
    void sessionChanged();

protected:
    // The first load.
    virtual void begin() = 0;
    // Throws when the screen has no session; the caller's failure handling covers it.
    [[nodiscard]] std::shared_ptr<NotificationApi> api() const;
    // A valid access token from the session; throws when there is none.
    [[nodiscard]] QCoro::Task<QString> accessToken() const;

private:
    QPointer<SessionContext> m_session;
    std::shared_ptr<NotificationApi> m_api;
    bool m_started = false;
};

} // namespace velmarisa
