#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace velmarisa {

// One live standings row as the panel shows it.
struct LiveStandingsRow {
    // The place, or the position when the row has none, followed by "." ("3.").
    QString placeText;
    bool crown = false;
    // The name, city and " · вы" on the player's row: the line and its tooltip.
    QString name;
    QString score;
    bool isSelf = false;
    QString accessibleText;

    bool operator==(const LiveStandingsRow&) const = default;
};

// The rows of the live panel. Updated in place, so that a poll does not move the list the player scrolled.
class LiveStandingsRows : public QAbstractListModel {
    Q_OBJECT
    /// Number of rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PlaceTextRole = Qt::UserRole + 1,
        CrownRole,
        NameRole,
        ScoreRole,
        IsSelfRole,
        AccessibleTextRole,
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const QList<LiveStandingsRow>& rows() const { return m_rows; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Rows that stay announce a change, rows beyond the old end are inserted, missing ones removed.
    void replace(const QList<LiveStandingsRow>& rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<LiveStandingsRow> m_rows;
};

} // namespace velmarisa
