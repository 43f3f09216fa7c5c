/*
 * Holds the inboxes and notification switches in memory, by account id. publish() asks the in-app
 * switch before it stores anything, and reading and marking then work on the stored entries. A
 * switch is worked out on demand from three sources in order: the mandatory rule, the player's
 * stored choice and the default. Listing hands out pointers into the inbox itself, so callers must
 * finish with them before the next publish.
 */
#include "notification_store.h"

#include "tournament_wire.h"

#include <QUuid>

#include <algorithm>
#include <tuple>

namespace devservice {

namespace {
const QString kInApp = QStringLiteral("IN_APP");
const QString kEmail = QStringLiteral("EMAIL");
const QString kSecurity = QStringLiteral("SECURITY");

// For example "RATING/EMAIL".
QString preferenceKey(const QString& category, const QString& channel) {
    return category + u'/' + channel;
}
} // namespace

QJsonObject Notification::toJson() const {
    // The account id is not sent. A missing destination or read time goes out as null, so the keys
    // are present in every answer.
    return {{"id", id},
            {"title", title},
            {"body", body},
            {"category", category},
            {"destinationType", destinationType},
            {"destinationId", destinationId.isEmpty() ? QJsonValue() : QJsonValue(destinationId)},
            {"createdAt", wireTime(createdAt)},
            {"readAt", readAt ? QJsonValue(wireTime(*readAt)) : QJsonValue()}};
}

QJsonObject NotificationPreference::toJson() const {
    return {{"category", category}, {"channel", channel}, {"enabled", enabled}, {"mandatory", mandatory}};
}

const QStringList& NotificationStore::categories() {
    // This order is also the order of the list from preferencesOf().
    static const QStringList list{"TOURNAMENT", "GAME", "RATING", "ACHIEVEMENT", "BILLING", "SECURITY"};
    return list;
}

const QStringList& NotificationStore::channels() {
    static const QStringList list{"PUSH", "IN_APP", "EMAIL"};
    return list;
}

std::optional<Notification> NotificationStore::publish(Notification notification) {
    // Only the in-app switch decides here; the push and e-mail switches have no effect on the
    // inbox.
    if (!receives(notification.accountId, notification.category, kInApp))
        return std::nullopt;
    // Replaces whatever id the caller had set. The returned copy carries the new one, which
    // markRead() needs.
    notification.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_inboxes[notification.accountId].append(notification);
    return notification;
}

QList<const Notification*> NotificationStore::inboxOf(const QString& accountId) const {
    QList<const Notification*> list;
    const auto inbox = m_inboxes.constFind(accountId);
    if (inbox == m_inboxes.constEnd())
        return list;
    for (const Notification& notification : *inbox)
        list.append(&notification);
    // The sides are swapped to sort downwards by time and then id: (12:00, "a"), (11:00, "b"),
    // (11:00, "a"). isAfter() in the routes relies on the same order.
    std::sort(list.begin(), list.end(), [](const Notification* left, const Notification* right) {
        return std::tie(right->createdAt, right->id) < std::tie(left->createdAt, left->id);
    });
    return list;
}

bool NotificationStore::markRead(const QString& accountId, const QString& id, const QDateTime& now) {
    for (Notification& notification : m_inboxes[accountId]) {
        if (notification.id == id) {
            // The first read time stays; a repeat still returns true because the notification
            // exists.
            if (!notification.readAt)
                notification.readAt = now;
            return true;
        }
    }
    return false;
}

int NotificationStore::markAllRead(const QString& accountId, const QDateTime& now) {
    int marked = 0;
    for (Notification& notification : m_inboxes[accountId]) {
        // Notifications already read keep their time and are not counted.
        if (!notification.readAt) {
            notification.readAt = now;
            ++marked;
        }
    }
    return marked;
}

NotificationPreference NotificationStore::preference(const QString& accountId, const QString& category,
                                                     const QString& channel) const {
    // Security news always reach the player in the app and by mail.
    const bool mandatory = category == kSecurity && (channel == kInApp || channel == kEmail);
    // By default mail carries only security and billing; everything else stays in the app and on the device.
    const bool byDefault = channel != kEmail || category == kSecurity || category == QLatin1String("BILLING");
    // A mandatory pair ignores any stored choice. Otherwise the choice wins over the default:
    // GAME/EMAIL starts off, GAME/PUSH starts on, and SECURITY/PUSH starts on but can be switched
    // off.
    const bool enabled =
        mandatory || m_preferences.value(accountId).value(preferenceKey(category, channel), byDefault);
    return {category, channel, enabled, mandatory};
}

QList<NotificationPreference> NotificationStore::preferencesOf(const QString& accountId) const {
    QList<NotificationPreference> list;
    for (const QString& category : categories()) {
        for (const QString& channel : channels())
            list.append(preference(accountId, category, channel));
    }
    return list;
}

// True for a category outside the list, so publish() stores such a notification whatever the
// player has chosen.
bool NotificationStore::receives(const QString& accountId, const QString& category,
                                 const QString& channel) const {
    // Categories without a switch cannot be turned off.
    if (!categories().contains(category) || !channels().contains(channel))
        return true;
    return preference(accountId, category, channel).enabled;
}

NotificationStore::Change NotificationStore::setPreference(const QString& accountId, const QString& category,
                                                           const QString& channel, bool enabled) {
    // Checked first because preference() would give even an invented pair a default.
    if (!categories().contains(category) || !channels().contains(channel))
        return Change::unknown;
    // Nothing is stored for a mandatory pair: switching it on is already true and switching it off
    // is refused.
    if (preference(accountId, category, channel).mandatory) {
        if (!enabled)
            return Change::mandatory;
        return Change::done;
    }
    m_preferences[accountId].insert(preferenceKey(category, channel), enabled);
    return Change::done;
}

} // namespace devservice
