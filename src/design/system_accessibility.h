#pragma once

#include <QObject>

namespace velmarisa {

class ArenaPreferences;

// What the operating system asks of every window.
struct SystemAccessibilitySettings {
    bool reducedMotion = false;
    bool highContrast = false;
    // 1 at normal size.
    qreal textScale = 1;

    friend bool operator==(const SystemAccessibilitySettings&, const SystemAccessibilitySettings&) = default;
};

// The system's reduced-motion, high-contrast and text-scale settings: read once at start and followed while
// the program runs (the desktop portal on Linux, the system parameters and their change messages on Windows).
// Where the system cannot be asked, the defaults stay: animations on, normal contrast, text at scale 1.
class SystemAccessibility : public QObject {
    Q_OBJECT

public:
    // The scale a text-size setting is held to; a finite value outside is pulled to the nearest end.
    static constexpr qreal kMinimumTextScale = 0.5;
    static constexpr qreal kMaximumTextScale = 3.0;

    // Starts reading the platform's settings; they may arrive after the constructor returns.
    explicit SystemAccessibility(QObject* parent = nullptr);

    [[nodiscard]] const SystemAccessibilitySettings& settings() const { return m_settings; }
    // The first reading has ended, whether or not the system answered.
    [[nodiscard]] bool isSettled() const { return m_settled; }

    // Keeps the window's side of the preferences equal to these settings, from now on.
    void bind(ArenaPreferences& preferences);

    // The platform part reports here; listeners hear only of changes. A text scale that is not a finite
    // positive number counts as 1.
    void report(SystemAccessibilitySettings settings);
    void settle();

Q_SIGNALS:
    void changed();
    void settled();

private:
    // Defined once per platform.
    void watchPlatform();

    SystemAccessibilitySettings m_settings;
    bool m_settled = false;
};

} // namespace velmarisa
