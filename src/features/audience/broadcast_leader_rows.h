/*
 * Defines one spectator leaderboard row and instantiates the list model for it; the row itself
 * supplies the role names and the value for each role.
 */
#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One of the leaders a spectator sees: no name, only the position's placeholder.
struct BroadcastLeaderRow {
    // Numbering starts above Qt::UserRole to stay clear of Qt's own roles. A new role needs an
    // entry in both roleNames() and value().
    enum Role { PositionRole = Qt::UserRole + 1, RankRole, SeedRole, NameRole, ScoreRole };

    int position = 0; // from 1
    QString rank;     // "#1"
    int seed = 0;     // the built-in avatar, from 0
    QString name;
    QString score;

    // Compares all the fields, and a field added later joins in by itself.
    bool operator==(const BroadcastLeaderRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames() {
        return {{PositionRole, "position"},
                {RankRole, "rank"},
                {SeedRole, "seed"},
                {NameRole, "name"},
                {ScoreRole, "score"}};
    }
    [[nodiscard]] QVariant value(int role) const {
        switch (role) {
        case PositionRole:
            return position;
        case RankRole:
            return rank;
        case SeedRole:
            return seed;
        case NameRole:
            return name;
        case ScoreRole:
            return score;
        // Roles not listed above, Qt::DisplayRole among them, give an invalid QVariant.
        default:
            return {};
        }
    }
};

using BroadcastLeaderRows = RowListModel<BroadcastLeaderRow>;

} // namespace velmarisa
