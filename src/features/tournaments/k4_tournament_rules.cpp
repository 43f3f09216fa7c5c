/*
 * Derives everything the rules screen shows from one stored tournament object: each getter
 * computes its value afresh from that record, so replacing the record and emitting changed() is
 * enough to update them all.
 */
#include "k4_tournament_rules.h"

#include "tournament_detail_content.h"
#include "tournament_labels.h"

namespace velmarisa {

void K4TournamentRules::setTournament(const QVariantMap& tournament) {
    m_record = QJsonObject::fromVariantMap(tournament);
    Q_EMIT changed();
}

QString K4TournamentRules::title() const {
    return tournamentTitle(m_record);
}

QString K4TournamentRules::trophyAsset() const {
    return tournamentTrophyAsset(m_record.value(QLatin1String("trophyKey")));
}

QVariantList K4TournamentRules::steps() const {
    QVariantList list;
    for (const TournamentRuleStep& step : tournamentRuleSteps(m_record))
        list.append(QVariantMap{{QStringLiteral("headline"), step.headline},
                                {QStringLiteral("explanation"), step.explanation}});
    return list;
}

bool K4TournamentRules::hasRulesMaterial() const {
    return tournamentRulesBody(m_record).has_value();
}

// A missing material reads as an empty string here, so hasRulesMaterial() is what tells whether
// there is one.
QString K4TournamentRules::rulesBody() const {
    return tournamentRulesBody(m_record).value_or(QString());
}

} // namespace velmarisa
