#pragma once

#include <QJsonObject>
#include <QObject>
#include <QtQml/qqml.h>

namespace velmarisa {

// The player's two display preferences, kept on the service in the profile's "settings", combined with what
// the window itself asks for. Both false whenever nobody is signed in.
class ArenaPreferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the root component")
    /// The player asked for animations to be switched off.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY changed)
    /// The player asked for the high-contrast theme.
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
    /// The window's own setting for reduced animations.
    Q_PROPERTY(bool systemReducedMotion READ systemReducedMotion WRITE setSystemReducedMotion NOTIFY changed)
    /// The window's own setting for high contrast.
    Q_PROPERTY(bool systemHighContrast READ systemHighContrast WRITE setSystemHighContrast NOTIFY changed)
    /// Animations run: neither the window nor the player turned them off.
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY changed)
    /// The high-contrast theme is in use, asked for by the window or by the player.
    Q_PROPERTY(bool useHighContrast READ useHighContrast NOTIFY changed)
    /// The window's text scale: 1 at normal size, larger when the system enlarges text.
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] bool reducedMotion() const { return m_reducedMotion; }
    [[nodiscard]] bool highContrast() const { return m_highContrast; }
    [[nodiscard]] bool systemReducedMotion() const { return m_systemReducedMotion; }
    [[nodiscard]] bool systemHighContrast() const { return m_systemHighContrast; }
    [[nodiscard]] bool animationsEnabled() const { return !m_reducedMotion && !m_systemReducedMotion; }
    [[nodiscard]] bool useHighContrast() const { return m_highContrast || m_systemHighContrast; }
    [[nodiscard]] qreal textScale() const { return m_textScale; }

    // Takes the profile's settings: each preference is on only when its key holds exactly true.
    // An empty map resets both. Listeners hear of it only when something changed.
    void apply(const QJsonObject& settings);
    void reset() { apply({}); }
    void setSystemReducedMotion(bool on);
    void setSystemHighContrast(bool on);
    // A scale that is not a finite positive number is taken as 1.
    void setTextScale(qreal scale);

Q_SIGNALS:
    void changed();

private:
    bool m_reducedMotion = false;
    bool m_highContrast = false;
    bool m_systemReducedMotion = false;
    bool m_systemHighContrast = false;
    qreal m_textScale = 1;
};

} // namespace velmarisa
