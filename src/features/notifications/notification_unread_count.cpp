/*
 * Keeps the unread number for the bell by requesting the inbox and reducing the answer to one
 * count. Loading on show waits for both begin() and a true shown, in whichever order they come.
 * Overlapping loads are numbered, and only the latest may set the count.
 */
#include "notification_unread_count.h"

#include "async/detached.h"
#include "notification_rows.h"

#include <cmath>
#include <limits>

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
    // Before begin() the session may not be set yet, so only the flag is kept and begin() does the
    // load.
    if (m_shown && m_started)
        load();
}

namespace {
// The service's own count covers every page; without one (or with one that is not a count) the first page's
// unread rows are what is known.
int unreadCountOf(const QJsonObject& page) {
    const QJsonValue total = page.value(QLatin1String("unreadCount"));
    const double counted = total.toDouble(-1);
    // The range is tested before the cast, since converting an out-of-range double to int is
    // undefined. 3 is taken as it is; 2.5, -1 or "3" as text fall back to counting rows.
    if (total.isDouble() && counted >= 0 && counted <= std::numeric_limits<int>::max() &&
        counted == std::floor(counted))
        return static_cast<int>(counted);
    return unreadCount(notificationRowsOf(page));
}
} // namespace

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
        count = unreadCountOf(page);
    } catch (...) {
        // A failure falls through with count still 0, so an earlier number is cleared rather than
        // left standing.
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
