#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One season card.
struct SeasonRow {
    enum Role { IdRole = Qt::UserRole + 1, NameRole, DatesRole, StateLabelRole, SelectedRole };

    QString id;
    QString name;       // "name", else "title", else "Сезон"
    QString dates;      // "01.09.2026 · 00:00 — 31.12.2026 · 23:59"
    QString stateLabel; // "Идёт сезон", "Сезон завершён", "Архив сезона", "Подготовка сезона"
    bool selected = false;

    bool operator==(const SeasonRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using SeasonRows = RowListModel<SeasonRow>;

[[nodiscard]] SeasonRow seasonRowOf(const QJsonObject& season, const QString& selectedId);

} // namespace velmarisa
