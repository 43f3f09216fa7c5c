/*
 * Paints a mascot from one image split into three equal side-by-side cells, turning two of them by
 * a phase taken from a clock. Changes of the properties, the window and the application state lead
 * to updateWingbeat(), which starts or stops the repaint timer. A tick merely asks for a repaint
 * and paint() works out the pose from elapsed time, so late ticks do not slow the beat. Loading
 * waits for componentComplete(), and until then paint() draws nothing.
 */
#include "auth_orvel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace velmarisa {

namespace {
constexpr auto kStillSource = ":/assets/production_visuals/v4/velmarisa_orvel.png";

// Draws one rig cell stretched over the box, turned and scaled about `own` placed on `pivot`.
void drawWing(QPainter* painter, const QImage& rig, int cell, QSizeF box, QPointF pivot, QPointF own,
              qreal angle, qreal scaleAcross, qreal scaleAlong) {
    const qreal cellWidth = rig.width() / 3.0;
    painter->save();
    // Painter transforms reach the drawn points in reverse order: `own` is moved to the origin,
    // scaled, turned, and then carried to the pivot. In another order the wing would swing about a
    // different point.
    painter->translate(pivot);
    painter->rotate(angle * 180.0 / M_PI);
    painter->scale(scaleAcross, scaleAlong);
    painter->translate(-own);
    painter->drawImage(QRectF(QPointF(0, 0), box), rig, QRectF(cell * cellWidth, 0, cellWidth, rig.height()));
    painter->restore();
}
} // namespace

AuthOrvel::AuthOrvel(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setFlag(ItemHasContents);
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, [this] { update(); });
    m_applicationState = QGuiApplication::applicationState();
    m_applicationConnection = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                      [this](Qt::ApplicationState state) { takeApplicationState(state); });
    m_clock.start();
}

void AuthOrvel::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // The initial QML property values are set by now, so a rigSource given there is loaded
    // directly, without loading the default first.
    loadRig();
}

void AuthOrvel::loadRig() {
    m_rig = QImage(m_rigSource);
    m_fallback = m_rig.isNull() || m_rig.width() < 3;
    if (m_fallback) {
        // A picture under three pixels wide did load but cannot be cut into cells. It is dropped
        // because paint() and updateWingbeat() test m_rig alone to tell whether there is a rig.
        m_rig = QImage();
        m_still = QImage(QString::fromLatin1(kStillSource));
    }
    m_ready = true;
    Q_EMIT readyChanged();
    updateWingbeat();
    update();
    Q_EMIT ready();
}

void AuthOrvel::setFlapping(bool flapping) {
    if (flapping == m_flapping)
        return;
    m_flapping = flapping;
    Q_EMIT flappingChanged();
    updateWingbeat();
}

void AuthOrvel::setAnimationsEnabled(bool enabled) {
    if (enabled == m_animationsEnabled)
        return;
    m_animationsEnabled = enabled;
    Q_EMIT animationsEnabledChanged();
    updateWingbeat();
    update();
}

void AuthOrvel::setRigSource(const QString& source) {
    if (source == m_rigSource)
        return;
    m_rigSource = source;
    Q_EMIT rigSourceChanged();
    if (isComponentComplete())
        loadRig();
}

void AuthOrvel::setApplicationState(int state) {
    // Whoever sets the state owns it from now on.
    disconnect(m_applicationConnection);
    takeApplicationState(state);
}

void AuthOrvel::takeApplicationState(int state) {
    if (state == m_applicationState)
        return;
    m_applicationState = state;
    Q_EMIT applicationStateChanged();
    updateWingbeat();
}

void AuthOrvel::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange)
        watchWindow(data.window);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateWingbeat();
}

void AuthOrvel::watchWindow(QQuickWindow* window) {
    // The old connection goes first, or a window this item has left would keep triggering updates.
    // With a null window nothing is connected, and the null m_window stops the beat.
    disconnect(m_visibilityConnection);
    m_window = window;
    if (window)
        m_visibilityConnection =
            connect(window, &QWindow::visibilityChanged, this, &AuthOrvel::updateWingbeat);
}

void AuthOrvel::updateWingbeat() {
    // Only the active application is in the foreground: an inactive one is behind another window. Platforms
    // without lifecycle notices report active while one of our windows has the focus.
    const bool foreground = m_applicationState == Qt::ApplicationActive;
    const bool shown = m_window && m_window->visibility() != QWindow::Hidden &&
                       m_window->visibility() != QWindow::Minimized && isVisible();
    const bool run = m_flapping && m_animationsEnabled && !m_rig.isNull() && shown && foreground;
    // The timer's own state is the running flag, so a call that changes nothing neither restarts
    // it nor emits the signal.
    if (run == m_ticker.isActive())
        return;
    if (run)
        m_ticker.start();
    else
        m_ticker.stop();
    Q_EMIT wingbeatRunningChanged();
    // After a stop, this repaint puts the wings into the phase 0 pose instead of leaving them
    // frozen in mid-beat.
    update();
}

double AuthOrvel::phase() const {
    if (!m_ticker.isActive())
        return 0.0;
    // The remainder within one beat becomes a fraction from 0 up to, but not including, 1: at 300
    // ms it is 60 / 240 = 0.25.
    return double(m_clock.elapsed() % wingbeatMs) / wingbeatMs;
}

void AuthOrvel::paint(QPainter* painter) {
    if (!m_ready)
        return;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QSizeF box(width(), height());
    if (m_rig.isNull()) {
        painter->drawImage(QRectF(QPointF(0, 0), box), m_still);
        return;
    }
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal a = 2 * M_PI * phase();
    const QPointF pivot(0.6 * w, 0.46 * h);
    // Later drawings cover earlier ones, so cell 2 lies at the back, cell 1 above it and the body,
    // cell 0, on top. The added 0.18 keeps this wing slightly ahead of the other. At rest a is 0
    // and the angle is sin(0.18) * 0.82 - 0.42, about -0.27 radians.
    drawWing(painter, m_rig, 2, box, pivot, QPointF(0.7 * w, 0.63 * h), std::sin(a + 0.18) * 0.82 - 0.42,
             1.02, (std::cos(a + 0.18) * 0.1 + 0.88) * 1.02);
    drawWing(painter, m_rig, 1, box, pivot, QPointF(0.79 * w, 0.68 * h), std::sin(a) * 1.05 + 0.25, 0.72,
             (std::cos(a) * 0.2 + 0.76) * 0.72);
    const qreal cellWidth = m_rig.width() / 3.0;
    painter->drawImage(QRectF(QPointF(0, 0), box), m_rig, QRectF(0, 0, cellWidth, m_rig.height()));
}

} // namespace velmarisa
