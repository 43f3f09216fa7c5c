#include "live_standings_rows.h"

namespace velmarisa {

int LiveStandingsRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant LiveStandingsRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LiveStandingsRow& row = m_rows.at(index.row());
    switch (role) {
    case PlaceTextRole:
        return row.placeText;
    case CrownRole:
        return row.crown;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case ScoreRole:
        return row.score;
    case IsSelfRole:
        return row.isSelf;
    case AccessibleTextRole:
        return row.accessibleText;
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveStandingsRows::roleNames() const {
    return {
        {PlaceTextRole, "placeText"}, {CrownRole, "crown"},   {NameRole, "name"},
        {ScoreRole, "score"},         {IsSelfRole, "isSelf"}, {AccessibleTextRole, "accessibleText"},
    };
}

void LiveStandingsRows::replace(const QList<LiveStandingsRow>& rows) {
    const int oldCount = count();
    const int newCount = static_cast<int>(rows.size());
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        m_rows.resize(newCount);
        endRemoveRows();
    }
    const int common = std::min(oldCount, newCount);
    int first = -1;
    int last = -1;
    for (int i = 0; i < common; ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        if (first < 0)
            first = i;
        last = i;
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(first), index(last));
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        m_rows.append(rows.mid(oldCount));
        endInsertRows();
    }
    if (newCount != oldCount)
        Q_EMIT countChanged();
}

} // namespace velmarisa
