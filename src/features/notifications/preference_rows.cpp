/*
 * Turns the service's preference list into switch rows and answers the list model's questions
 * about them. Category and channel stay as raw codes in the row, and labels and icons are looked
 * up on each request, so the codes can be sent back unchanged when a switch is changed.
 */
#include "preference_rows.h"

#include "notification_labels.h"
#include "json/readers.h"

namespace velmarisa {

QString PreferenceRow::title() const {
    return preferenceCategoryLabel(category);
}

QString PreferenceRow::subtitle() const {
    const QString label = channelLabel(channel);
    return mandatory ? label + QStringLiteral(" · обязательно") : label;
}

QHash<int, QByteArray> PreferenceRow::roleNames() {
    // A new role needs a name here and a case in value(); otherwise it reads as an invalid
    // QVariant.
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {IconRole, "icon"},
            {EnabledRole, "enabled"},
            {MandatoryRole, "mandatory"}};
}

QVariant PreferenceRow::value(int role) const {
    switch (role) {
    case TitleRole:
        return title();
    case SubtitleRole:
        return subtitle();
    case IconRole:
        return preferenceCategoryIcon(category);
    case EnabledRole:
        return enabled;
    case MandatoryRole:
        return mandatory;
    default:
        return {};
    }
}

QList<PreferenceRow> preferenceRowsOf(const QJsonArray& preferences) {
    QList<PreferenceRow> rows;
    for (const QJsonObject& item : json::maps(preferences)) {
        // The fields are filled by position, so this order must match the struct; swapping the two
        // bools would still compile.
        rows.append({json::textOrEmpty(item.value(QLatin1String("category"))),
                     json::textOrEmpty(item.value(QLatin1String("channel"))),
                     item.value(QLatin1String("enabled")).toBool(false),
                     item.value(QLatin1String("mandatory")).toBool(false)});
    }
    return rows;
}

} // namespace velmarisa
