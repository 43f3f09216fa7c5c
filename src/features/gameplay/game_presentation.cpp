/*
 * Matches the module id exactly, case included; an empty id gets the generic title, and
 * "quick-choice" alone turns the banner on.
 */
#include "game_presentation.h"

namespace velmarisa {

GamePresentation GamePresentationRegistry::forModule(const QString& moduleId) {
    if (moduleId == QLatin1String("erudit-marathon"))
        return {QStringLiteral("Эрудит-лото (марафон)"), false};
    if (moduleId == QLatin1String("quick-choice"))
        return {QStringLiteral("Быстрый выбор"), true};
    return {QStringLiteral("Игровой турнир"), false};
}

} // namespace velmarisa
