#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One switch of the preferences: a category on a channel, as the service last gave it.
struct PreferenceRow {
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, IconRole, EnabledRole, MandatoryRole };

    QString category;
    QString channel;
    bool enabled = false;
    bool mandatory = false;

    // The category's label.
    [[nodiscard]] QString title() const;
    // The channel's label, with " · обязательно" when the player cannot switch it off.
    [[nodiscard]] QString subtitle() const;

    bool operator==(const PreferenceRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using PreferenceRows = RowListModel<PreferenceRow>;

// The rows of a preferences answer: its objects in order; other elements are skipped. Only a true
// "enabled" or "mandatory" counts as set.
[[nodiscard]] QList<PreferenceRow> preferenceRowsOf(const QJsonArray& preferences);

} // namespace velmarisa
