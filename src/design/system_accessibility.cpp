/*
 * Keeps the last settings the platform code reported and passes on only differences. The
 * constructor starts watchPlatform(), which delivers values through report() and ends the first
 * reading with settle(); bind() copies the stored settings at once and again after each change.
 */
#include "system_accessibility.h"

#include "arena_preferences.h"

#include <algorithm>
#include <cmath>

namespace velmarisa {

SystemAccessibility::SystemAccessibility(QObject* parent) : QObject(parent) {
    watchPlatform();
}

void SystemAccessibility::bind(ArenaPreferences& preferences) {
    const auto apply = [this, &preferences] {
        preferences.setSystemReducedMotion(m_settings.reducedMotion);
        preferences.setSystemHighContrast(m_settings.highContrast);
        preferences.setTextScale(m_settings.textScale);
    };
    apply();
    // With the preferences as context object, the connection ends when they are destroyed, so the
    // captured reference is not used after that.
    connect(this, &SystemAccessibility::changed, &preferences, apply);
}

void SystemAccessibility::report(SystemAccessibilitySettings settings) {
    if (!std::isfinite(settings.textScale) || settings.textScale <= 0)
        settings.textScale = 1;
    // NaN and infinity are already 1 at this point; a finite 5 becomes 3.
    settings.textScale = std::clamp(settings.textScale, kMinimumTextScale, kMaximumTextScale);
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

void SystemAccessibility::settle() {
    if (m_settled)
        return;
    m_settled = true;
    Q_EMIT settled();
}

} // namespace velmarisa
