#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One leaderboard line as every table of ratings draws it.
struct RankingRow {
    enum Role {
        PlaceRole = Qt::UserRole + 1,
        NameRole,
        RawNameRole,
        AvatarKeyRole,
        TotalRole,
        TournamentsPlayedRole,
        OwnRole,
        FirstRole
    };

    QString place;             // "—" when absent
    QString name;              // the public player name
    QString rawName;           // "displayName", else the table's fallback
    QString avatarKey;         // "avatar-neon-bird" when absent
    QString total;             // "0" when absent
    QString tournamentsPlayed; // empty when absent
    bool own = false;          // the signed-in player's row
    bool first = false;        // place 1

    bool operator==(const RankingRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using RankingRows = RowListModel<RankingRow>;

// The rows of a leaderboard answer: its "items" that are objects, in order; a row is the player's own when
// "me" has an "accountId" equal to the item's. `rawNameFallback` stands for a missing "displayName".
[[nodiscard]] QList<RankingRow> rankingRowsOf(const QJsonObject& leaderboard,
                                              const QString& rawNameFallback = QStringLiteral("Участник"));

} // namespace velmarisa
