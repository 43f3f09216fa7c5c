/*
 * Lets QML call the C++ label and hero functions by converting each QVariant argument to JSON and
 * passing it on. The helpers build on one another: plain unwraps a JS value, jsonOf turns it into
 * JSON, and recordOf takes it as an object. The methods keep no state between calls.
 */
#include "tournament_vocabulary.h"

#include "tournament_hero.h"
#include "tournament_labels.h"

#include <QHash>
#include <QJSValue>
#include <QJsonObject>
#include <QJsonValue>

namespace velmarisa {

namespace {

// JS objects arrive wrapped as QJSValue; unwrapped they are maps and lists like any other variant.
QVariant plain(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QJsonValue jsonOf(const QVariant& value) {
    return QJsonValue::fromVariant(plain(value));
}

// Anything that isn't an object gives an empty record, so tournamentStatus, for example, answers
// "СКОРО".
QJsonObject recordOf(const QVariant& value) {
    return jsonOf(value).toObject();
}

} // namespace

QString TournamentVocabulary::tournamentStatus(const QVariant& record) const {
    // The velmarisa:: prefix is essential: the bare name would find this method first, and since a
    // QJsonObject converts to QVariant, it would call itself without end.
    return velmarisa::tournamentStatus(recordOf(record));
}

QString TournamentVocabulary::gameMode(const QVariant& gameModeLabel) const {
    return velmarisa::gameMode(jsonOf(gameModeLabel));
}

QString TournamentVocabulary::eligibility(const QVariant& record) const {
    return velmarisa::eligibility(eligibilityReasonCodes(recordOf(record)));
}

QString TournamentVocabulary::tournamentLeagueLabel(const QVariant& allowedLeagueCodes,
                                                    const QVariantMap& leagueNames) const {
    QHash<QString, QString> names;
    // The values inside the map may be wrapped JS values too, so each is unwrapped before it is
    // read as text.
    for (auto it = leagueNames.cbegin(); it != leagueNames.cend(); ++it)
        names.insert(it.key(), plain(it.value()).toString());
    return velmarisa::tournamentLeagueLabel(jsonOf(allowedLeagueCodes), names);
}

QString TournamentVocabulary::tournamentTrophyAsset(const QVariant& trophyKey) const {
    return velmarisa::tournamentTrophyAsset(jsonOf(trophyKey));
}

QVariantMap TournamentVocabulary::tournamentHero(const QVariant& record) const {
    const QVariant value = plain(record);
    // Absence must be settled before recordOf, which would turn null into an empty record and show
    // a card titled "Турнир" in place of the invitation.
    const bool absent = !value.isValid() || value.isNull();
    const TournamentHeroContent hero =
        tournamentHeroContent(absent ? std::nullopt : std::optional<QJsonObject>(recordOf(value)));
    return {{QStringLiteral("caption"), hero.caption},
            {QStringLiteral("title"), hero.title},
            {QStringLiteral("secondTitleLine"), hero.secondTitleLine},
            {QStringLiteral("startLine"), hero.startLine},
            {QStringLiteral("trophyAsset"), hero.trophyAsset},
            {QStringLiteral("actionLabel"), hero.actionLabel}};
}

} // namespace velmarisa
