#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqml.h>

namespace velmarisa {

// The mascot with flapping wings, drawn from a three-cell rig (body, far wing, near wing). Without the rig it
// shows the plain mascot picture. The wingbeat runs only while it can be seen and is wanted.
class AuthOrvel : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// The wings move.
    Q_PROPERTY(bool flapping READ flapping WRITE setFlapping NOTIFY flappingChanged)
    /// Animations are allowed (the theme's reduced-motion rule).
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled WRITE setAnimationsEnabled NOTIFY
                   animationsEnabledChanged)
    /// Where the rig comes from; tests point it elsewhere.
    Q_PROPERTY(QString rigSource READ rigSource WRITE setRigSource NOTIFY rigSourceChanged)
    /// The rig could not be loaded and the plain picture is shown.
    Q_PROPERTY(bool fallback READ fallback NOTIFY readyChanged)
    /// The rig or the fallback is ready to be drawn.
    Q_PROPERTY(bool isReady READ isReady NOTIFY readyChanged)
    /// The application's lifecycle state (a Qt::ApplicationState); follows the application's own until set.
    Q_PROPERTY(
        int applicationState READ applicationState WRITE setApplicationState NOTIFY applicationStateChanged)
    /// The wingbeat is running now.
    Q_PROPERTY(bool wingbeatRunning READ wingbeatRunning NOTIFY wingbeatRunningChanged)

public:
    static constexpr int wingbeatMs = 240;

    explicit AuthOrvel(QQuickItem* parent = nullptr);

    [[nodiscard]] bool flapping() const { return m_flapping; }
    void setFlapping(bool flapping);
    [[nodiscard]] bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool enabled);
    [[nodiscard]] const QString& rigSource() const { return m_rigSource; }
    void setRigSource(const QString& source);
    [[nodiscard]] int applicationState() const { return m_applicationState; }
    void setApplicationState(int state);
    [[nodiscard]] bool fallback() const { return m_fallback; }
    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] bool wingbeatRunning() const { return m_ticker.isActive(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void flappingChanged();
    void animationsEnabledChanged();
    void rigSourceChanged();
    void applicationStateChanged();
    void readyChanged();
    void wingbeatRunningChanged();
    // The mascot can be drawn: the rig loaded, or the fallback shown.
    void ready();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void loadRig();
    void updateWingbeat();
    void takeApplicationState(int state);
    void watchWindow(QQuickWindow* window);
    [[nodiscard]] double phase() const;

    bool m_flapping = true;
    bool m_animationsEnabled = true;
    QString m_rigSource = QStringLiteral(":/assets/production_visuals/v4/auth_orvel_rig.png");
    QImage m_rig;
    QImage m_still;
    bool m_fallback = false;
    bool m_ready = false;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_visibilityConnection;
    int m_applicationState = Qt::ApplicationActive;
    QMetaObject::Connection m_applicationConnection;
};

} // namespace velmarisa
