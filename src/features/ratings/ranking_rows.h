#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One leaderboard line as every table of ratings draws it. A row keeps its item and makes its texts only
// when a view asks, so a table of thousands costs little more than reading the answer.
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

    QJsonObject item;
    bool own = false;        // the signed-in player's row
    QString rawNameFallback; // stands for a missing "displayName"

    bool operator==(const RankingRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;

    [[nodiscard]] QString place() const;             // "—" when absent
    [[nodiscard]] QString name() const;              // the public player name
    [[nodiscard]] QString rawName() const;           // "displayName", else the fallback
    [[nodiscard]] QString avatarKey() const;         // "avatar-neon-bird" when absent
    [[nodiscard]] QString total() const;             // "0" when absent
    [[nodiscard]] QString tournamentsPlayed() const; // empty when absent
    [[nodiscard]] bool first() const;                // place 1
};

using RankingRows = RowListModel<RankingRow>;

// The rows of a leaderboard answer: its "items" that are objects, in order; a row is the player's own when
// "me" has an "accountId" equal to the item's. `rawNameFallback` stands for a missing "displayName".
[[nodiscard]] QList<RankingRow> rankingRowsOf(const QJsonObject& leaderboard,
                                              const QString& rawNameFallback = QStringLiteral("Участник"));

} // namespace velmarisa
