#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One finished tournament on the results screen.
struct HistoryCardRow {
    enum Role {
        TitleRole = Qt::UserRole + 1,
        PlaceRole,
        ScoreLineRole,
        RatingLineRole,
        RatingAppliedRole,
        ResultRevisionIdRole,
        FirstRole
    };

    QString title;
    QString place;      // "#3"
    QString scoreLine;  // "12,5 очков · 87.5% точность"
    QString ratingLine; // "Рейтинг +12" or "Без рейтинга"
    bool ratingApplied = false;
    QString resultRevisionId;
    bool first = false; // the newest card wears the accent border

    bool operator==(const HistoryCardRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using HistoryCardRows = RowListModel<HistoryCardRow>;

[[nodiscard]] HistoryCardRow historyCardRowOf(const QJsonObject& entry, bool first);

// One rating chip of the results screen: "Общий: 1200 · #15".
struct TextRow {
    enum Role { TextRole = Qt::UserRole + 1 };

    QString text;

    bool operator==(const TextRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames() { return {{TextRole, "text"}}; }
    [[nodiscard]] QVariant value(int role) const { return role == TextRole ? QVariant(text) : QVariant(); }
};

using TextRows = RowListModel<TextRow>;

} // namespace velmarisa
