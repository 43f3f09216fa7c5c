/*
 * Exposes the row structs to QML through item model roles. roleNames gives the names that
 * delegates use and value returns the field behind a role, so a new role has to be added to both.
 * A role that value does not know yields an invalid QVariant.
 */
#include "live_game_rows.h"

namespace velmarisa {

QHash<int, QByteArray> AnswerOptionRow::roleNames() {
    return {
        {OptionKeyRole, "optionKey"}, {OptionTextRole, "optionText"}, {LetterRole, "letter"},
        {SelectedRole, "selected"},   {LockedRole, "locked"},         {AccessibleNameRole, "accessibleName"},
    };
}

QVariant AnswerOptionRow::value(int role) const {
    switch (role) {
    case OptionKeyRole:
        return key;
    // The standard display role shares the text, for views that know no custom roles.
    case Qt::DisplayRole:
    case OptionTextRole:
        return text;
    case LetterRole:
        return letter;
    case SelectedRole:
        return selected;
    case LockedRole:
        return locked;
    case AccessibleNameRole:
        return accessibleName;
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaChipRow::roleNames() {
    return {{IconRole, "icon"}, {LabelRole, "label"}};
}

QVariant MediaChipRow::value(int role) const {
    switch (role) {
    case IconRole:
        return icon;
    case Qt::DisplayRole:
    case LabelRole:
        return label;
    default:
        return {};
    }
}

} // namespace velmarisa
