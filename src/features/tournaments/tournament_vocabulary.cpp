#include "tournament_vocabulary.h"

#include "league_badges.h"
#include "tournament_labels.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

namespace velmarisa {

namespace {

// Undefined and null arrive as an invalid or a null variant; both are "absent".
std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QJsonObject recordOf(const QVariant& value) {
    return QJsonValue::fromVariant(value).toObject();
}

} // namespace

QString TournamentVocabulary::tournamentStatus(const QVariant& record) const {
    return velmarisa::tournamentStatus(recordOf(record));
}

QString TournamentVocabulary::gameMode(const QVariant& gameModeLabel) const {
    return velmarisa::gameMode(QJsonValue::fromVariant(gameModeLabel));
}

QString TournamentVocabulary::eligibility(const QVariant& record) const {
    return velmarisa::eligibility(eligibilityReasonCodes(recordOf(record)));
}

QString TournamentVocabulary::tournamentLeagueLabel(const QVariant& allowedLeagueCodes,
                                                    const QVariantMap& leagueNames) const {
    QHash<QString, QString> names;
    for (auto it = leagueNames.cbegin(); it != leagueNames.cend(); ++it)
        names.insert(it.key(), it.value().toString());
    return velmarisa::tournamentLeagueLabel(QJsonValue::fromVariant(allowedLeagueCodes), names);
}

QString TournamentVocabulary::tournamentTrophyAsset(const QVariant& trophyKey) const {
    return velmarisa::tournamentTrophyAsset(QJsonValue::fromVariant(trophyKey));
}

QString TournamentVocabulary::leagueBadgeAsset(const QVariant& badgeKey, const QVariant& leagueCode) const {
    return velmarisa::leagueBadgeAsset(optionalText(badgeKey), optionalText(leagueCode)).value_or(QString());
}

QString TournamentVocabulary::publicLeagueName(const QVariant& leagueCode) const {
    return velmarisa::publicLeagueName(QJsonValue::fromVariant(leagueCode));
}

} // namespace velmarisa
