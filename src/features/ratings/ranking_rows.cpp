/*
 * Turns a leaderboard answer into table rows and gives a view their texts by role. rankingRowsOf()
 * marks the player's own row and stores each item unformatted; value() later calls the accessor
 * that belongs to the requested role.
 */
#include "ranking_rows.h"

#include "format/public_player_name.h"
#include "rating_labels.h"
#include "json/readers.h"

#include <QJsonArray>

namespace velmarisa {

// Must stay in step with the Role enum and the switch in value(): a role named here without a case
// there reads as an invalid QVariant.
QHash<int, QByteArray> RankingRow::roleNames() {
    return {{PlaceRole, "place"},     {NameRole, "name"},
            {RawNameRole, "rawName"}, {AvatarKeyRole, "avatarKey"},
            {TotalRole, "total"},     {TournamentsPlayedRole, "tournamentsPlayed"},
            {OwnRole, "own"},         {FirstRole, "first"}};
}

QVariant RankingRow::value(int role) const {
    switch (role) {
    case PlaceRole:
        return place();
    case NameRole:
        return name();
    case RawNameRole:
        return rawName();
    case AvatarKeyRole:
        return avatarKey();
    case TotalRole:
        return total();
    case TournamentsPlayedRole:
        return tournamentsPlayed();
    case OwnRole:
        return own;
    case FirstRole:
        return first();
    default:
        return {};
    }
}

QString RankingRow::place() const {
    return valueText(item.value(QLatin1String("place")), QStringLiteral("—"));
}

QString RankingRow::name() const {
    return publicPlayerName(item);
}

QString RankingRow::rawName() const {
    // An empty or non-string name counts as missing, while one made of spaces is kept.
    const QJsonValue displayName = item.value(QLatin1String("displayName"));
    return displayName.isString() && !displayName.toString().isEmpty() ? displayName.toString()
                                                                       : rawNameFallback;
}

QString RankingRow::avatarKey() const {
    const QJsonValue avatar = item.value(QLatin1String("avatarKey"));
    return avatar.isString() && !avatar.toString().isEmpty() ? avatar.toString()
                                                             : QStringLiteral("avatar-neon-bird");
}

QString RankingRow::total() const {
    return valueText(item.value(QLatin1String("total")), QStringLiteral("0"));
}

QString RankingRow::tournamentsPlayed() const {
    return valueText(item.value(QLatin1String("tournamentsPlayed")), QString());
}

bool RankingRow::first() const {
    const QJsonValue place = item.value(QLatin1String("place"));
    // Accepts the place as a number or as text, so 1 and " 1 " both match; a missing place reads
    // as empty text and does not.
    return place.isDouble() ? place.toDouble() == 1.0 : place.toString().trimmed() == QLatin1String("1");
}

QList<RankingRow> rankingRowsOf(const QJsonObject& leaderboard, const QString& rawNameFallback) {
    const QJsonValue ownId =
        json::map(leaderboard.value(QLatin1String("me"))).value(QLatin1String("accountId"));
    // Two undefined values compare equal, so without this flag an answer lacking "me" would mark
    // every item that has no accountId as the player's own.
    const bool hasOwnId = !ownId.isUndefined() && !ownId.isNull();
    const QJsonArray items = leaderboard.value(QLatin1String("items")).toArray();
    QList<RankingRow> rows;
    rows.reserve(items.size());
    for (const QJsonValue value : items) {
        if (!value.isObject())
            continue;
        QJsonObject item = value.toObject();
        // Compared before the item is moved into the row. JSON types must match too: the number 7
        // is not the text "7".
        const bool own = hasOwnId && item.value(QLatin1String("accountId")) == ownId;
        rows.append(RankingRow{std::move(item), own, rawNameFallback});
    }
    return rows;
}

} // namespace velmarisa
