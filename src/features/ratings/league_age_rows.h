#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace velmarisa {

// One age league of the list "Все лиги" as its card draws it.
struct AgeLeagueRow {
    // Exactly one of these stands under the age range; the view reads "own", "choose" or "note".
    enum class Offer { Own, Choose, Note };

    enum Role {
        CodeRole = Qt::UserRole + 1,
        NameRole,
        BadgeAssetRole,
        AgeRangeRole,
        OfferRole,
        ChooseLabelRole,
        ChooseEnabledRole,
        NoteRole,
        ConfirmTitleRole
    };

    QString code;
    QString name;
    QString badgeAsset; // empty: the outlined hexagon stands instead
    QString ageRange;
    Offer offer = Offer::Note;
    QString chooseLabel; // "Выбрать лигу", or "Переходим…" while this league is being chosen
    bool chooseEnabled = false; // no choice is running
    QString note;               // the muted note when the league cannot be chosen
    QString confirmTitle;       // "Перейти в NAME?"

    bool operator==(const AgeLeagueRow&) const = default;
    [[nodiscard]] QString offerKey() const;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using AgeLeagueRows = RowListModel<AgeLeagueRow>;

// The cards of the age-league answer's listed leagues (objects only, in order) while `choosingCode` is the
// league being chosen (none while no choice runs).
[[nodiscard]] QList<AgeLeagueRow> ageLeagueRowsOf(const QJsonObject& answer,
                                                  const std::optional<QString>& choosingCode);

} // namespace velmarisa
