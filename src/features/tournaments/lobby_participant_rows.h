#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One participant of the lobby as its row draws it.
struct LobbyParticipantRow {
    enum Role { DisplayNameRole = Qt::UserRole + 1, AvatarKeyRole, SeedRole };

    QString displayName;
    QString avatarKey;
    int seed = 0; // the row's position, for the built-in avatar

    bool operator==(const LobbyParticipantRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames() {
        return {{DisplayNameRole, "displayName"}, {AvatarKeyRole, "avatarKey"}, {SeedRole, "seed"}};
    }
    [[nodiscard]] QVariant value(int role) const {
        switch (role) {
        case DisplayNameRole:
            return displayName;
        case AvatarKeyRole:
            return avatarKey;
        case SeedRole:
            return seed;
        default:
            return {};
        }
    }
};

using LobbyParticipantRows = RowListModel<LobbyParticipantRow>;

} // namespace velmarisa
