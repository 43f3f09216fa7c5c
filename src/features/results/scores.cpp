/*
 * Converts QML values to JSON and passes them to the formatters that the standings cards also use,
 * so both print alike.
 */
#include "scores.h"

#include "features/results/qml_json.h"
#include "format/public_player_name.h"
#include "format/tournament_score.h"

namespace velmarisa {

QString Scores::format(const QVariant& plain, const QVariant& exact) const {
    return formatTournamentScore(jsonFromQml(plain), jsonFromQml(exact));
}

QString Scores::playerName(const QVariant& row) const {
    return publicPlayerName(jsonFromQml(row).toObject());
}

} // namespace velmarisa
