#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One award of the collection, with what its card, its sheet and the profile's preview show.
struct AwardRow {
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SheetTitleRole,
        DescriptionRole,
        AssetRole,
        ReachedRole,
        ProgressRole,
        CaptionRole,
        SheetProgressRole,
        XpRole,
        PreviewStatusRole
    };

    QString title;      // "Награда" when absent
    QString sheetTitle; // "Достижение" when absent
    QString description;
    QString asset;         // the picture path
    bool reached = false;  // progress at its target
    double progress = 0;   // current / target, 0..1
    QString caption;       // "Награда открыта" or "2 из 5"
    QString sheetProgress; // "Достижение открыто" or "Прогресс: 2 / 5"
    QString xp;            // "Награда: 50 XP"; empty without a reward
    QString previewStatus; // "Открыто" or "2 / 5"

    bool operator==(const AwardRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using AwardRows = RowListModel<AwardRow>;

[[nodiscard]] AwardRow awardRowOf(const QJsonObject& award);

} // namespace velmarisa
