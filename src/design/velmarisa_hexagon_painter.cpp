/*
 * Paints the emblem back to front: stacked translucent shadows, a diagonal gradient body, a
 * gradient rim and a thin tinted line inside it. Every outline comes from hexagon(), so the layers
 * differ only in radius and the shadow's downward shift. A new tint schedules a repaint, and
 * nothing is kept between paints.
 */
#include "velmarisa_hexagon_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmarisa {

namespace {

// Angles start at -90 degrees and y grows downwards, so the first vertex points up: centre (50,
// 50) with radius 40 gives (50, 10).
QPainterPath hexagon(QPointF centre, qreal radius) {
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        const qreal angle = (-90.0 + 60.0 * i) * M_PI / 180.0;
        const QPointF vertex(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

VelmarisaHexagonPainter::VelmarisaHexagonPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void VelmarisaHexagonPainter::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    Q_EMIT colourChanged();
    update();
}

void VelmarisaHexagonPainter::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2, height() / 2);
    // This shape is sqrt(3) * radius wide and 2 * radius high, so the smaller quotient fits both:
    // a 100 by 100 item gives min(57.7, 50) = 50.
    const qreal radius = std::min(width() / std::sqrt(3.0), height() / 2);
    const QPainterPath outer = hexagon(centre, radius - 2);

    // A soft shadow in the tint, a few pixels below (elevation 5).
    for (int step = 5; step >= 1; --step) {
        painter->save();
        painter->translate(0, step * 0.6);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(m_colour, 0.35 / 5));
        // The layers overlap at 7% opacity each, so the shadow thins outwards; step 5 is 3 lower
        // and 2.5 larger than the body.
        painter->drawPath(hexagon(centre, radius - 2 + step * 0.5));
        painter->restore();
    }

    QLinearGradient fill(0, 0, width(), height());
    fill.setColorAt(0, withAlpha(m_colour, 0.15));
    fill.setColorAt(0.5, QColor::fromRgba(0xFF080E20));
    fill.setColorAt(1, withAlpha(m_colour, 0.08));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawPath(outer);

    QLinearGradient rim(0, 0, width(), height());
    rim.setColorAt(0, QColor::fromRgba(0xFFE3F3FF));
    rim.setColorAt(0.35, QColor::fromRgba(0xFF48627C));
    rim.setColorAt(0.7, QColor::fromRgba(0xFFB8D7EF));
    rim.setColorAt(1, QColor::fromRgba(0xFF33465B));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(rim), 1.5));
    painter->drawPath(outer);

    painter->setPen(QPen(withAlpha(m_colour, 0.7), 0.8));
    painter->drawPath(hexagon(centre, radius - 5));
}

} // namespace velmarisa
