#pragma once

#include "rating_world.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QStringList>

namespace devservice {

// The awards a player has reached with these statistics and this overall rating, by stable code.
[[nodiscard]] QStringList reachedAwards(const PlayStats& stats, int ratingTotal);

struct AwardText {
    QString title;
    QString description;
};
// The title and description of an award by its code; empty for an unknown code.
[[nodiscard]] AwardText awardText(const QString& code);

enum class AwardFilter { all, earned, available };

// Every award as the gamification answer lists it, with the player's progress and the moments awards
// were reached; a secret award keeps its title until it is earned.
[[nodiscard]] QJsonArray awardRecords(const PlayStats& stats, int ratingTotal,
                                      const QHash<QString, QDateTime>& earned, AwardFilter filter);

} // namespace devservice
