#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace velmarisa {

// The words and pictures that the tournament screens make of a tournament record. Total: every input,
// absent ones included, gives a text.

// The status label of a record: its "status", else its "state", upper-cased; unknown ones read "СКОРО".
[[nodiscard]] QString tournamentStatus(const QJsonObject& record);
// The label of a "gameModeLabel" value; an unknown mode is shown as its lower-cased text.
[[nodiscard]] QString gameMode(const QJsonValue& value);
// The one message for a set of eligibility reason codes; the most specific known reason wins.
[[nodiscard]] QString eligibility(const QSet<QString>& reasonCodes);
// "Все лиги" for an open tournament, else the names of its leagues, or a general text when a name is
// not known.
[[nodiscard]] QString tournamentLeagueLabel(const QJsonValue& allowedLeagueCodes,
                                            const QHash<QString, QString>& leagueNames);
// The asset path of the trophy picture; unknown keys get the first trophy.
[[nodiscard]] QString tournamentTrophyAsset(const QJsonValue& trophyKey);

// The league list answer as code and name in their text forms, in its order. The filter choices and the
// cards' names both come from here, so a league that can be chosen is also named on its cards.
[[nodiscard]] QList<std::pair<QString, QString>> leaguesOf(const QJsonObject& leagues);
// League code → name, for the cards.
[[nodiscard]] QHash<QString, QString> leagueNamesOf(const QJsonObject& leagues);

// The reason codes of a record's "eligibility" object, as texts.
[[nodiscard]] QSet<QString> eligibilityReasonCodes(const QJsonObject& record);

} // namespace velmarisa
