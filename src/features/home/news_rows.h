#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One news card of the home section.
struct NewsRow {
    enum Role { SlugRole = Qt::UserRole + 1, TitleRole, ExcerptRole };

    QString slug;
    QString title;
    QString excerpt;

    bool operator==(const NewsRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using NewsRows = RowListModel<NewsRow>;

// The cards of a news answer: its first two objects of "items".
[[nodiscard]] QList<NewsRow> newsRowsOf(const QJsonObject& news);

} // namespace velmarisa
