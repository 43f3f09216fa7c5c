/*
 * Builds the name from a row's JSON; a missing or non-text "displayName" reads as an empty string
 * and so gets the fallback.
 */
#include "public_player_name.h"

namespace velmarisa {

QString publicPlayerName(const QJsonObject& row) {
    QString name = row.value(QLatin1String("displayName")).toString().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Участник");
    const QJsonValue city = row.value(QLatin1String("city"));
    if (city.isString() && !city.toString().trimmed().isEmpty())
        name += QStringLiteral(" · ") + city.toString().trimmed();
    return name;
}

} // namespace velmarisa
