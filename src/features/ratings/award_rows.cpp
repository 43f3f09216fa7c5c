/*
 * Flattens one award's JSON into ready texts and numbers that a list model can hand out by role.
 * awardRowOf() does all the reading once, and value() then only returns stored fields. The picture
 * and the reached flag come from the award rules. The counts are read here with the same defaults,
 * 0 and 1, so the caption and the flag rest on the same numbers.
 */
#include "award_rows.h"

#include "award_rules.h"
#include "rating_labels.h"
#include "json/readers.h"

#include <algorithm>

namespace velmarisa {

namespace {
// A JSON number keeps its fraction, which the progress bar uses; only null or a missing value
// takes the default.
double number(const QJsonValue& value, double absent) {
    if (value.isDouble())
        return value.toDouble();
    if (value.isUndefined() || value.isNull())
        return absent;
    return double(json::toInt(value));
}

QString whole(double value) {
    // The cast cuts the fraction off and doesn't round: 2.9 shows as "2".
    return QString::number(qint64(value));
}
} // namespace

// A new role needs an entry here and a case in value(); without the case it yields an invalid
// QVariant.
QHash<int, QByteArray> AwardRow::roleNames() {
    return {{TitleRole, "title"},
            {SheetTitleRole, "sheetTitle"},
            {DescriptionRole, "description"},
            {AssetRole, "asset"},
            {ReachedRole, "reached"},
            {ProgressRole, "progress"},
            {CaptionRole, "caption"},
            {SheetProgressRole, "sheetProgress"},
            {XpRole, "xp"},
            {PreviewStatusRole, "previewStatus"}};
}

QVariant AwardRow::value(int role) const {
    switch (role) {
    case TitleRole:
        return title;
    case SheetTitleRole:
        return sheetTitle;
    case DescriptionRole:
        return description;
    case AssetRole:
        return asset;
    case ReachedRole:
        return reached;
    case ProgressRole:
        return progress;
    case CaptionRole:
        return caption;
    case SheetProgressRole:
        return sheetProgress;
    case XpRole:
        return xp;
    case PreviewStatusRole:
        return previewStatus;
    default:
        return {};
    }
}

AwardRow awardRowOf(const QJsonObject& award) {
    AwardRow row;
    const QJsonValue title = award.value(QLatin1String("title"));
    // An empty title is treated as absent, so the card and the sheet each fall back to their own
    // word.
    const bool hasTitle = title.isString() && !title.toString().isEmpty();
    row.title = hasTitle ? title.toString() : QStringLiteral("Награда");
    row.sheetTitle = hasTitle ? title.toString() : QStringLiteral("Достижение");
    const QJsonValue description = award.value(QLatin1String("description"));
    row.description = description.isString() ? description.toString() : QString();
    row.asset = arenaAwardAsset(award);
    const QJsonObject progress = json::map(award.value(QLatin1String("progress")));
    const double current = number(progress.value(QLatin1String("current")), 0);
    const double target = number(progress.value(QLatin1String("target")), 1);
    row.reached = awardReached(award);
    // The test keeps a zero target out of the division. 2 of 5 gives 0.4, and 7 of 5 gives 1.4,
    // which is clamped to 1.
    row.progress = target > 0 ? std::clamp(current / target, 0.0, 1.0) : 0.0;
    const QString counts = whole(current) + QStringLiteral(" / ") + whole(target);
    row.caption = row.reached ? QStringLiteral("Награда открыта")
                              : whole(current) + QStringLiteral(" из ") + whole(target);
    row.sheetProgress =
        row.reached ? QStringLiteral("Достижение открыто") : QStringLiteral("Прогресс: ") + counts;
    const QJsonValue xp = award.value(QLatin1String("xpReward"));
    // A reward of 0 still produces a line; only null or a missing value leaves it empty.
    row.xp = xp.isUndefined() || xp.isNull()
                 ? QString()
                 : QStringLiteral("Награда: ") + valueText(xp, QString()) + QStringLiteral(" XP");
    row.previewStatus = row.reached ? QStringLiteral("Открыто") : counts;
    return row;
}

} // namespace velmarisa
