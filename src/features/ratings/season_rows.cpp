/*
 * Converts a season's JSON object into a flat card row and exposes that row's fields to QML by
 * role. All texts are settled in seasonRowOf(), so value() only hands them out.
 */
#include "season_rows.h"

#include "json/readers.h"

namespace velmarisa {

QHash<int, QByteArray> SeasonRow::roleNames() {
    return {{IdRole, "seasonId"},
            {NameRole, "name"},
            {DatesRole, "dates"},
            {StateLabelRole, "stateLabel"},
            {SelectedRole, "selected"}};
}

QVariant SeasonRow::value(int role) const {
    switch (role) {
    case IdRole:
        return id;
    case NameRole:
        return name;
    case DatesRole:
        return dates;
    case StateLabelRole:
        return stateLabel;
    case SelectedRole:
        return selected;
    default:
        return {};
    }
}

SeasonRow seasonRowOf(const QJsonObject& season, const QString& selectedId) {
    SeasonRow row;
    row.id = json::textForm(season.value(QLatin1String("id")));
    // The first key holding a non-empty string wins; a null, a number or "" under "name" moves on
    // to "title".
    for (const char* key : {"name", "title"}) {
        const QJsonValue value = season.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty()) {
            row.name = value.toString();
            break;
        }
    }
    if (row.name.isEmpty())
        row.name = QStringLiteral("Сезон");
    row.dates = json::date(season.value(QLatin1String("startsAt"))) + QStringLiteral(" — ") +
                json::date(season.value(QLatin1String("endsAt")));
    const QString state = season.value(QLatin1String("state")).toString();
    // An absent or unknown state also ends in the last label, the one for a season in preparation.
    row.stateLabel = state == QLatin1String("ACTIVE")     ? QStringLiteral("Идёт сезон")
                     : state == QLatin1String("CLOSED")   ? QStringLiteral("Сезон завершён")
                     : state == QLatin1String("ARCHIVED") ? QStringLiteral("Архив сезона")
                                                          : QStringLiteral("Подготовка сезона");
    // Null and empty QStrings compare equal, so without the null check a season with an empty id
    // would be marked when nothing is selected.
    row.selected = !selectedId.isNull() && row.id == selectedId;
    return row;
}

} // namespace velmarisa
