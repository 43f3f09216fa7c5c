/*
 * Presents the JSON records of inbox notifications as rows of a list model. A row stores the whole
 * record and reads each field when asked, so no copied field can fall out of step with it. The
 * role names and value() must cover the same roles.
 */
#include "notification_rows.h"

#include "notification_labels.h"
#include "json/readers.h"

#include <algorithm>

namespace velmarisa {

QString NotificationRow::id() const {
    return json::textOrEmpty(record.value(QLatin1String("id")));
}

QString NotificationRow::title() const {
    return json::textOrEmpty(record.value(QLatin1String("title")));
}

QString NotificationRow::body() const {
    return json::textOrEmpty(record.value(QLatin1String("body")));
}

QString NotificationRow::icon() const {
    return inboxCategoryIcon(json::textOrEmpty(record.value(QLatin1String("category"))));
}

bool NotificationRow::unread() const {
    const QJsonValue readAt = record.value(QLatin1String("readAt"));
    // A missing key gives an undefined value and an explicit null a null one; both mean unread.
    // Any other value, even an empty string, counts as read.
    return readAt.isUndefined() || readAt.isNull();
}

QString NotificationRow::accessibleName() const {
    const QString state =
        unread() ? QStringLiteral("Непрочитанное уведомление") : QStringLiteral("Прочитанное уведомление");
    const QString heading = title();
    // Without a title the state stands alone, so the name does not end in a stray ". ".
    return heading.isEmpty() ? state : state + QStringLiteral(". ") + heading;
}

QHash<int, QByteArray> NotificationRow::roleNames() {
    return {{TitleRole, "title"},
            {BodyRole, "body"},
            {IconRole, "icon"},
            {UnreadRole, "unread"},
            {AccessibleNameRole, "accessibleName"}};
}

QVariant NotificationRow::value(int role) const {
    switch (role) {
    case TitleRole:
        return title();
    case BodyRole:
        return body();
    case IconRole:
        return icon();
    case UnreadRole:
        return unread();
    case AccessibleNameRole:
        return accessibleName();
    default:
        return {};
    }
}

QList<NotificationRow> notificationRowsOf(const QJsonObject& page) {
    QList<NotificationRow> rows;
    for (const QJsonObject& item : json::maps(page.value(QLatin1String("items"))))
        rows.append({item});
    return rows;
}

int unreadCount(const QList<NotificationRow>& rows) {
    // The count comes back in the iterator's difference type, hence the cast. Rows with "readAt"
    // null, "x" and missing give 2.
    return static_cast<int>(
        std::count_if(rows.cbegin(), rows.cend(), [](const NotificationRow& row) { return row.unread(); }));
}

} // namespace velmarisa
