#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One child card of the family screen.
struct FamilyChildRow {
    enum Role { ChildIdRole = Qt::UserRole + 1, DisplayNameRole, DetailRole, RestrictedRole };

    QString childId;
    QString displayName;
    QString detail; // "Анкета · разрешения · результаты", or the restriction's sentence
    bool restricted = false;

    bool operator==(const FamilyChildRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

// One finished tournament of a child's history.
struct ChildHistoryRow {
    enum Role { TitleRole = Qt::UserRole + 1, PlaceRole };

    QString title;
    QString place; // "Место: 3"

    bool operator==(const ChildHistoryRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using FamilyChildRows = RowListModel<FamilyChildRow>;
using ChildHistoryRows = RowListModel<ChildHistoryRow>;

} // namespace velmarisa
