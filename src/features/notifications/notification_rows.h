#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One notification of the inbox, with the record it came from (its destination is read from it).
struct NotificationRow {
    enum Role { TitleRole = Qt::UserRole + 1, BodyRole, IconRole, UnreadRole, AccessibleNameRole };

    QJsonObject record;

    [[nodiscard]] QString id() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString body() const;
    // The category's icon.
    [[nodiscard]] QString icon() const;
    // No "readAt", or a null one.
    [[nodiscard]] bool unread() const;
    // "Непрочитанное уведомление. <title>" or "Прочитанное уведомление. <title>".
    [[nodiscard]] QString accessibleName() const;

    bool operator==(const NotificationRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using NotificationRows = RowListModel<NotificationRow>;

// The rows of an inbox page: the objects of its "items" in order; other elements are skipped.
[[nodiscard]] QList<NotificationRow> notificationRowsOf(const QJsonObject& page);
// How many of the rows are unread.
[[nodiscard]] int unreadCount(const QList<NotificationRow>& rows);

} // namespace velmarisa
