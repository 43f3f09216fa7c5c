/*
 * Exposes live standings rows to QML by role and replaces them as a whole list, reporting a
 * changed row count separately.
 */
#include "live_standings_rows.h"

namespace velmarisa {

QHash<int, QByteArray> LiveStandingsRow::roleNames() {
    return {
        {PlaceTextRole, "placeText"}, {CrownRole, "crown"},   {NameRole, "name"},
        {ScoreRole, "score"},         {IsSelfRole, "isSelf"}, {AccessibleTextRole, "accessibleText"},
    };
}

QVariant LiveStandingsRow::value(int role) const {
    switch (role) {
    case PlaceTextRole:
        return placeText;
    case CrownRole:
        return crown;
    // The default role answers with the name, so views that ask for plain display text also work.
    case Qt::DisplayRole:
    case NameRole:
        return name;
    case ScoreRole:
        return score;
    case IsSelfRole:
        return isSelf;
    case AccessibleTextRole:
        return accessibleText;
    default:
        return {};
    }
}

void LiveStandingsRows::replace(const QList<LiveStandingsRow>& rows) {
    // Must be read before update(), since count() looks at the current rows.
    const int oldCount = count();
    update(rows);
    if (count() != oldCount)
        Q_EMIT countChanged();
}

} // namespace velmarisa
