/*
 * Each setter compares the incoming value with the stored one, and only a difference is stored and
 * announced through the one shared changed() signal. The player's pair arrives together through
 * apply(), the window's values one at a time, and neither side overwrites the other.
 */
#include "arena_preferences.h"

#include <cmath>

namespace velmarisa {

void ArenaPreferences::apply(const QJsonObject& settings) {
    const bool reducedMotion = settings.value(QLatin1String("reducedMotion")) == QJsonValue(true);
    const bool highContrast = settings.value(QLatin1String("highContrast")) == QJsonValue(true);
    if (reducedMotion == m_reducedMotion && highContrast == m_highContrast)
        return;
    m_reducedMotion = reducedMotion;
    m_highContrast = highContrast;
    Q_EMIT changed();
}

void ArenaPreferences::setSystemReducedMotion(bool on) {
    if (on == m_systemReducedMotion)
        return;
    m_systemReducedMotion = on;
    Q_EMIT changed();
}

void ArenaPreferences::setSystemHighContrast(bool on) {
    if (on == m_systemHighContrast)
        return;
    m_systemHighContrast = on;
    Q_EMIT changed();
}

void ArenaPreferences::setTextScale(qreal scale) {
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    // qFuzzyCompare works relative to the size of its arguments and is unreliable against zero, so
    // the check above has to come first.
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    Q_EMIT changed();
}

} // namespace velmarisa
