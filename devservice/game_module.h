#pragma once

#include "tournament_world.h"

#include <QString>

namespace devservice {

// The game module that plays a tournament's mode. The catalogue spells the modes either way
// ("quick-choice", "quick_choice"); the module ids are always the hyphenated ones the client knows.
inline QString gameModuleOf(const Tournament& tournament) {
    const QString mode = tournament.gameMode.toLower();
    if (mode.startsWith(QLatin1String("quick")))
        return QStringLiteral("quick-choice");
    if (mode.startsWith(QLatin1String("erudit")))
        return QStringLiteral("erudit-marathon");
    if (mode == QLatin1String("team"))
        return QStringLiteral("team-classic");
    return QStringLiteral("erudit-classic");
}

} // namespace devservice
