/*
 * Turns the age-league answer into card rows with their labels already worded. ageLeagueRowsOf()
 * reads the shared facts once, then gives each league one of three offers: the player's own, one
 * to choose, or a note saying why not. offerKey() translates the offer for the view, and value()
 * hands out the other fields as stored.
 */
#include "league_age_rows.h"

#include "format/league_badges.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

QString AgeLeagueRow::offerKey() const {
    // There is no default, so a compiler with switch warnings can point out a new Offer that lacks
    // a key.
    switch (offer) {
    case Offer::Own:
        return QStringLiteral("own");
    case Offer::Choose:
        return QStringLiteral("choose");
    case Offer::Note:
        break;
    }
    return QStringLiteral("note");
}

QHash<int, QByteArray> AgeLeagueRow::roleNames() {
    return {{CodeRole, "code"},
            {NameRole, "name"},
            {BadgeAssetRole, "badgeAsset"},
            {AgeRangeRole, "ageRange"},
            {OfferRole, "offer"},
            {ChooseLabelRole, "chooseLabel"},
            {ChooseEnabledRole, "chooseEnabled"},
            {NoteRole, "note"},
            {ConfirmTitleRole, "confirmTitle"}};
}

QVariant AgeLeagueRow::value(int role) const {
    switch (role) {
    case CodeRole:
        return code;
    case NameRole:
        return name;
    case BadgeAssetRole:
        return badgeAsset;
    case AgeRangeRole:
        return ageRange;
    case OfferRole:
        return offerKey();
    case ChooseLabelRole:
        return chooseLabel;
    case ChooseEnabledRole:
        return chooseEnabled;
    case NoteRole:
        return note;
    case ConfirmTitleRole:
        return confirmTitle;
    default:
        return {};
    }
}

QList<AgeLeagueRow> ageLeagueRowsOf(const QJsonObject& answer, const std::optional<QString>& choosingCode) {
    const QJsonObject current = json::map(answer.value(QLatin1String("current")));
    const QJsonValue currentCode = current.value(QLatin1String("leagueCode"));
    // Compared with a JSON true, so a missing value, a number or the text "true" counts as false.
    const bool adminLocked = current.value(QLatin1String("adminLocked")) == QJsonValue(true);
    const bool profileComplete = answer.value(QLatin1String("profileComplete")) == QJsonValue(true);
    QList<AgeLeagueRow> rows;
    for (const QJsonObject& league : json::maps(answer.value(QLatin1String("leagues")))) {
        AgeLeagueRow row;
        const QJsonValue code = league.value(QLatin1String("code"));
        row.code = valueText(code, QString());
        row.name = valueText(league.value(QLatin1String("name")), QString());
        // Without a code there is nothing to look up; a code with no badge also ends as an empty
        // asset.
        row.badgeAsset = code.isUndefined() || code.isNull()
                             ? QString()
                             : leagueBadgeAsset(std::nullopt, row.code).value_or(QString());
        const QString minAge = valueText(league.value(QLatin1String("minAge")), QStringLiteral("0"));
        const QJsonValue maxAge = league.value(QLatin1String("maxAge"));
        // A missing or null maxAge means no upper bound: minAge 18 alone gives "от 18 лет", while
        // 12 and 15 give "12–15 лет".
        row.ageRange = maxAge.isUndefined() || maxAge.isNull()
                           ? QStringLiteral("Возрастная группа от ") + minAge + QStringLiteral(" лет")
                           : QStringLiteral("Возрастная группа ") + minAge + QStringLiteral("–") +
                                 json::textForm(maxAge) + QStringLiteral(" лет");
        row.confirmTitle = QStringLiteral("Перейти в ") + row.name + QStringLiteral("?");
        // The current code is tested for absence first, since two undefined values compare equal
        // and a league without a code would otherwise pass for the player's own. Own also wins
        // over selectable.
        if (!currentCode.isUndefined() && !currentCode.isNull() && code == currentCode) {
            row.offer = AgeLeagueRow::Offer::Own;
        } else if (league.value(QLatin1String("selectable")) == QJsonValue(true)) {
            row.offer = AgeLeagueRow::Offer::Choose;
            // An unset choosingCode equals no code, so the waiting text needs a running choice of
            // this league, while chooseEnabled below goes false on all selectable cards during a
            // choice.
            row.chooseLabel =
                choosingCode == row.code ? QStringLiteral("Переходим…") : QStringLiteral("Выбрать лигу");
            row.chooseEnabled = !choosingCode.has_value();
        } else {
            row.offer = AgeLeagueRow::Offer::Note;
            // The lock outranks the profile: a locked player with an incomplete profile sees
            // "Выбор закреплён".
            row.note = adminLocked       ? QStringLiteral("Выбор закреплён")
                       : profileComplete ? QStringLiteral("Младшая возрастная группа")
                                         : QStringLiteral("Нужно заполнить профиль");
        }
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace velmarisa
