#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>

namespace velmarisa {

// A list of plain rows for a view. `Row` is comparable and gives its roles (`static roleNames()`) and
// their values (`value(role)`). Rows that come again unchanged announce nothing, so the view keeps their
// delegates, with focus and running animations.
template <typename Row> class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return m_rows.at(index.row()).value(role);
    }
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override { return Row::roleNames(); }

    // The same list, changed: rows that differ announce it, rows beyond the old end are inserted, missing
    // ones removed.
    void update(const QList<Row>& rows) {
        const int oldCount = static_cast<int>(m_rows.size());
        const int newCount = static_cast<int>(rows.size());
        if (newCount < oldCount) {
            beginRemoveRows({}, newCount, oldCount - 1);
            m_rows.resize(newCount);
            endRemoveRows();
        }
        int first = -1;
        int last = -1;
        for (int i = 0; i < std::min(oldCount, newCount); ++i) {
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
    }

    // Another list altogether: the view makes every delegate anew. Nothing happens between two empty lists.
    void reset(const QList<Row>& rows) {
        if (rows.isEmpty() && m_rows.isEmpty())
            return;
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    QList<Row> m_rows;
};

} // namespace velmarisa
