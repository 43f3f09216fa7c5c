#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace devservice {

struct Notification {
    QString id;
    QString accountId;
    QString title;
    QString body;
    QString category;        // TOURNAMENT, GAME, RATING, ACHIEVEMENT, BILLING, SECURITY, or another
    QString destinationType; // TOURNAMENT, TOURNAMENT_RESULT, SEASON, RATING, ACHIEVEMENT, SECURITY_SETTINGS,
                             // NONE
    QString destinationId;   // empty: none
    QDateTime createdAt;
    std::optional<QDateTime> readAt;

    [[nodiscard]] QJsonObject toJson() const;
};

struct NotificationPreference {
    QString category;
    QString channel;
    bool enabled = true;
    bool mandatory = false;

    [[nodiscard]] QJsonObject toJson() const;
};

// Every player's inbox and the player's choice of categories and channels.
class NotificationStore {
public:
    [[nodiscard]] static const QStringList& categories();
    [[nodiscard]] static const QStringList& channels();

    // Puts the notification into its player's inbox under a new id, unless the player switched its category
    // off in the app; the stored notification, or none.
    std::optional<Notification> publish(Notification notification);
    // Newest first; equal times by id, so paging is stable. Valid until the inbox changes.
    [[nodiscard]] QList<const Notification*> inboxOf(const QString& accountId) const;
    // False when the player has no notification with this id.
    bool markRead(const QString& accountId, const QString& id, const QDateTime& now);
    // How many were unread.
    int markAllRead(const QString& accountId, const QDateTime& now);

    // Every category on every channel, in a fixed order.
    [[nodiscard]] QList<NotificationPreference> preferencesOf(const QString& accountId) const;
    // A known category on a known channel, as the player has it.
    [[nodiscard]] NotificationPreference preference(const QString& accountId, const QString& category,
                                                    const QString& channel) const;
    [[nodiscard]] bool receives(const QString& accountId, const QString& category,
                                const QString& channel) const;
    enum class Change { done, unknown, mandatory };
    Change setPreference(const QString& accountId, const QString& category, const QString& channel,
                         bool enabled);

private:
    QHash<QString, QList<Notification>> m_inboxes;      // by account
    QHash<QString, QHash<QString, bool>> m_preferences; // by account, then "CATEGORY/CHANNEL"; only changes
};

} // namespace devservice
