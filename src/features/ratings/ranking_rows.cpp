#include "ranking_rows.h"

#include "format/public_player_name.h"
#include "json/readers.h"
#include "rating_labels.h"

#include <QJsonArray>

namespace velmarisa {

QHash<int, QByteArray> RankingRow::roleNames() {
    return {{PlaceRole, "place"},
            {NameRole, "name"},
            {RawNameRole, "rawName"},
            {AvatarKeyRole, "avatarKey"},
            {TotalRole, "total"},
            {TournamentsPlayedRole, "tournamentsPlayed"},
            {OwnRole, "own"},
            {FirstRole, "first"}};
}

QVariant RankingRow::value(int role) const {
    switch (role) {
    case PlaceRole:
        return place;
    case NameRole:
        return name;
    case RawNameRole:
        return rawName;
    case AvatarKeyRole:
        return avatarKey;
    case TotalRole:
        return total;
    case TournamentsPlayedRole:
        return tournamentsPlayed;
    case OwnRole:
        return own;
    case FirstRole:
        return first;
    default:
        return {};
    }
}

QList<RankingRow> rankingRowsOf(const QJsonObject& leaderboard, const QString& rawNameFallback) {
    const QJsonValue ownId = json::map(leaderboard.value(QLatin1String("me"))).value(QLatin1String("accountId"));
    const bool hasOwnId = !ownId.isUndefined() && !ownId.isNull();
    const QJsonArray items = leaderboard.value(QLatin1String("items")).toArray();
    QList<RankingRow> rows;
    rows.reserve(items.size());
    const QString dash = QStringLiteral("—");
    const QString zero = QStringLiteral("0");
    for (const QJsonValue& value : items) {
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        const QJsonValue place = item.value(QLatin1String("place"));
        const QJsonValue displayName = item.value(QLatin1String("displayName"));
        const QJsonValue avatar = item.value(QLatin1String("avatarKey"));
        RankingRow row;
        row.place = valueText(place, dash);
        row.name = publicPlayerName(item);
        row.rawName = displayName.isString() && !displayName.toString().isEmpty() ? displayName.toString()
                                                                                   : rawNameFallback;
        row.avatarKey = avatar.isString() && !avatar.toString().isEmpty() ? avatar.toString()
                                                                          : QStringLiteral("avatar-neon-bird");
        row.total = valueText(item.value(QLatin1String("total")), zero);
        row.tournamentsPlayed = valueText(item.value(QLatin1String("tournamentsPlayed")), QString());
        row.own = hasOwnId && item.value(QLatin1String("accountId")) == ownId;
        row.first = place.isDouble() ? place.toDouble() == 1.0 : place.toString().trimmed() == QLatin1String("1");
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace velmarisa
