/*
 * Maps each row's fields to the roles QML reads, for use in RowListModel. roleNames and value must
 * cover the same roles: a new one needs an enumerator, a name and a case.
 */
#include "family_rows.h"

namespace velmarisa {

QHash<int, QByteArray> FamilyChildRow::roleNames() {
    return {{ChildIdRole, "childId"},
            {DisplayNameRole, "displayName"},
            {DetailRole, "detail"},
            {RestrictedRole, "restricted"}};
}

QVariant FamilyChildRow::value(int role) const {
    switch (role) {
    case ChildIdRole:
        return childId;
    case DisplayNameRole:
        return displayName;
    case DetailRole:
        return detail;
    case RestrictedRole:
        return restricted;
    default:
        // An unknown role gives an invalid QVariant, the usual model answer for no data.
        return {};
    }
}

QHash<int, QByteArray> ChildHistoryRow::roleNames() {
    return {{TitleRole, "title"}, {PlaceRole, "place"}};
}

QVariant ChildHistoryRow::value(int role) const {
    switch (role) {
    case TitleRole:
        return title;
    case PlaceRole:
        return place;
    default:
        return {};
    }
}

} // namespace velmarisa
