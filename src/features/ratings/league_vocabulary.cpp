/*
 * Converts values held by QML to JSON and passes them to the shared league functions, with an
 * empty text for a missing badge.
 */
#include "league_vocabulary.h"

#include "features/results/qml_json.h"
#include "format/league_badges.h"

#include <optional>

namespace velmarisa {

namespace {
// Undefined and null are "absent"; anything else is read as text.
std::optional<QString> optionalText(const QVariant& value) {
    const QJsonValue json = jsonFromQml(value);
    if (json.isUndefined() || json.isNull())
        return std::nullopt;
    return json.toVariant().toString();
}
} // namespace

QString LeagueVocabulary::leagueBadgeAsset(const QVariant& badgeKey, const QVariant& leagueCode) const {
    // The namespace prefix is needed: inside the class the bare name would find this method
    // instead of the shared function.
    return velmarisa::leagueBadgeAsset(optionalText(badgeKey), optionalText(leagueCode)).value_or(QString());
}

QString LeagueVocabulary::publicLeagueName(const QVariant& leagueCode) const {
    return velmarisa::publicLeagueName(jsonFromQml(leagueCode));
}

} // namespace velmarisa
