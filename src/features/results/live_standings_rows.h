#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// One live standings row as the panel shows it.
struct LiveStandingsRow {
    enum Role {
        PlaceTextRole = Qt::UserRole + 1,
        CrownRole,
        NameRole,
        ScoreRole,
        IsSelfRole,
        AccessibleTextRole,
    };

    // The place, or the position when the row has none, followed by "." ("3.").
    QString placeText;
    bool crown = false;
    // The name, city and " · вы" on the player's row: the line and its tooltip.
    QString name;
    QString score;
    bool isSelf = false;
    QString accessibleText;

    bool operator==(const LiveStandingsRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

// The rows of the live panel. Updated in place, so that a poll does not move the list the player scrolled.
class LiveStandingsRows : public RowListModel<LiveStandingsRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the live standings")
    /// Number of rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using RowListModel::RowListModel;

    [[nodiscard]] int count() const { return static_cast<int>(rows().size()); }

    // Rows that stay announce a change, rows beyond the old end are inserted, missing ones removed.
    void replace(const QList<LiveStandingsRow>& rows);

Q_SIGNALS:
    void countChanged();
};

} // namespace velmarisa
