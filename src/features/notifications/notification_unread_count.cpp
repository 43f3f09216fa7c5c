#include "notification_unread_count.h"

#include "async/detached.h"
#include "notification_rows.h"

namespace velmarisa {

void NotificationUnreadCount::begin() {
    m_started = true;
    if (m_shown)
        load();
}

void NotificationUnreadCount::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (m_shown && m_started)
        load();
}

QString NotificationUnreadCount::accessibleName() const {
    return m_count > 0 ? QStringLiteral("Уведомления, непрочитанных: ") + QString::number(m_count)
                       : QStringLiteral("Уведомления");
}

void NotificationUnreadCount::load() {
    detached(runLoad(++m_generation));
}

void NotificationUnreadCount::openInbox() {
    m_pages.open(QStringLiteral("notifications"),
                 {{QStringLiteral("session"), QVariant::fromValue<QObject*>(session())}});
}

QCoro::Task<> NotificationUnreadCount::runLoad(int generation) {
    QPointer self(this);
    int count = 0;
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonObject page = co_await client->inbox(token);
        if (!self)
            co_return;
        count = unreadCount(notificationRowsOf(page));
    } catch (...) {
        if (!self)
            co_return;
    }
    if (generation == m_generation)
        setCount(count);
}

void NotificationUnreadCount::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT countChanged();
}

} // namespace velmarisa
