#pragma once

#include "features/notifications/notification_destination.h"
#include "features/notifications/notification_destinations.h"
#include "navigation/navigator.h"
#include "session/session_context.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace velmarisa {

class RatingApi;

// Opens the page of a notification above the shell by route name and waits until it is closed again. A
// result is looked up in the player's history first. Nothing to open, or a page that cannot be opened,
// ends with the message that the notification holds everything.
class NotificationDestinationRouter : public velmarisa::NotificationDestinations {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in session: tokens and the HTTP client of the history lookup.
    Q_PROPERTY(
        velmarisa::SessionContext* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED)
    /// The root navigator the destination pages open on.
    Q_PROPERTY(
        velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged REQUIRED)

public:
    explicit NotificationDestinationRouter(QObject* parent = nullptr);
    ~NotificationDestinationRouter() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);

    [[nodiscard]] QCoro::Task<QString> open(QJsonObject notification) override;

Q_SIGNALS:
    void sessionChanged();
    void navigatorChanged();

private:
    // The history entry of a finished tournament (by its result revision or its tournament), or the rating
    // hub when the history has none.
    [[nodiscard]] QCoro::Task<QString> openResult(QString id);
    // Opens the route's page and completes once the navigator is back below it.
    [[nodiscard]] QCoro::Task<QString> show(QString route, QVariantMap arguments);

    QPointer<SessionContext> m_session;
    QPointer<Navigator> m_navigator;
    std::shared_ptr<RatingApi> m_ratings;
};

} // namespace velmarisa
