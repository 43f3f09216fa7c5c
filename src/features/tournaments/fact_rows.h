/*
 * Adapts the facts of a tournament's detail card to the shared row list model, so that a view
 * reads icon, caption and value by role name and two rows can be compared by what they show.
 */
#pragma once

#include "models/row_list_model.h"
#include "tournament_detail_content.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>

namespace velmarisa {

// One fact of the detail card as its metric draws it.
struct FactRow {
    enum Role { IconRole = Qt::UserRole + 1, CaptionRole, ValueRole };

    TournamentFact fact;

    // fact.afterDivider takes no part in the comparison, as no role exposes it: facts that differ
    // only there count as equal.
    bool operator==(const FactRow& other) const {
        return fact.icon == other.fact.icon && fact.caption == other.fact.caption &&
               fact.value == other.fact.value;
    }
    [[nodiscard]] static QHash<int, QByteArray> roleNames() {
        return {{IconRole, "factIcon"}, {CaptionRole, "factCaption"}, {ValueRole, "factValue"}};
    }
    [[nodiscard]] QVariant value(int role) const {
        switch (role) {
        case IconRole:
            return fact.icon;
        case CaptionRole:
            return fact.caption;
        case ValueRole:
            return fact.value;
        default:
            return {};
        }
    }
};

using FactRows = RowListModel<FactRow>;

} // namespace velmarisa
