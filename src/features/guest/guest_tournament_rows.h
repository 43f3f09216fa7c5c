/*
 * Describes a guest tournament card as three strings and lets a generic list model serve them by
 * role. The names from roleNames() and the switch in value() share the Role numbers, so a new
 * field needs an entry in both.
 */
#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One tournament of the guest list as its card draws it.
struct GuestTournamentRow {
    // Numbering starts just above Qt::UserRole (256), giving 257, 258 and 259, clear of Qt's
    // built-in roles.
    enum Role { TournamentIdRole = Qt::UserRole + 1, TitleRole, DateRole };

    QString tournamentId;
    QString title;
    QString date;

    bool operator==(const GuestTournamentRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames() {
        return {{TournamentIdRole, "tournamentId"}, {TitleRole, "title"}, {DateRole, "date"}};
    }
    [[nodiscard]] QVariant value(int role) const {
        switch (role) {
        case TournamentIdRole:
            return tournamentId;
        case TitleRole:
            return title;
        case DateRole:
            return date;
        default:
            return {};
        }
    }
};

using GuestTournamentRows = RowListModel<GuestTournamentRow>;

} // namespace velmarisa
