/*
 * Paints a fixed decorative scene into an image at device resolution and shows it as one textured
 * scene-graph node. Style and size changes only request an update; updatePaintNode then keeps the
 * texture or has paintBackdrop draw a new one. The layers go from opaque base to traces, so their
 * order matters.
 */
#include "arena_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>

#include <algorithm>

namespace velmarisa {

namespace {

void paintGrid(QPainter* painter, qreal width, qreal height) {
    painter->setPen(QPen(QColor::fromRgba(0x050C75B7), 0.5));
    for (qreal x = 14; x < width; x += 24)
        painter->drawLine(QPointF(x, 0), QPointF(x, height));
    for (qreal y = 8; y < height; y += 24)
        painter->drawLine(QPointF(0, y), QPointF(width, y));
}

void paintDots(QPainter* painter, qreal width, qreal height) {
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < 44; ++i) {
        // Multiplying and wrapping scatters the dots without a random source, so each repaint at
        // one size gives the same picture. Dot 0 lands at 19/997 of the width and 61/991 of the
        // height.
        const QPointF centre(((i * 137 + 19) % 997) / 997.0 * width, ((i * 223 + 61) % 991) / 991.0 * height);
        const bool bright = i % 7 == 0;
        painter->setBrush(QColor::fromRgba(bright ? 0x503A94EB : 0x223A94EB));
        const qreal radius = bright ? 1.0 : 0.55;
        painter->drawEllipse(centre, radius, radius);
    }
}

// One bundle of five traces from the top-left corner; the caller's transform mirrors it.
void paintTraces(QPainter* painter, QColor colour) {
    // For i = 0 the trace runs from (12, -2) down to (12, 38), across to (27, 53), down to (27,
    // 104), back to (0, 131) and ends at (0, 181).
    for (int i = 0; i < 5; ++i) {
        const qreal x0 = 12 * i + 12;
        qreal y = 16 * i + 38;
        QPainterPath path(QPointF(x0, -2));
        path.lineTo(x0, y);
        path.lineTo(x0 + 15, y + 15);
        y += 15 + 51;
        path.lineTo(x0 + 15, y);
        y += 27;
        path.lineTo(x0 - 12, y);
        y += 50;
        path.lineTo(x0 - 12, y);

        QColor stroke = colour;
        stroke.setAlphaF(i == 3 ? 0.40 : 0.17);
        painter->setPen(QPen(stroke, 0.65, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);

        const QPointF end(x0 - 12, y);
        // A soft halo (radius 4, blurred by 3 px) under a solid terminal dot.
        QRadialGradient halo(end, 7);
        QColor haloColour = colour;
        haloColour.setAlphaF(0.12);
        halo.setColorAt(0, haloColour);
        halo.setColorAt(4.0 / 7.0, haloColour);
        // Only the alpha drops to zero, so the rim fades out without changing hue.
        haloColour.setAlphaF(0);
        halo.setColorAt(1, haloColour);
        painter->setPen(Qt::NoPen);
        painter->setBrush(halo);
        painter->drawEllipse(end, 7, 7);
        QColor dot = colour;
        dot.setAlphaF(0.65);
        painter->setBrush(dot);
        painter->drawEllipse(end, 1.25, 1.25);
    }
}

void paintBackdrop(QPainter* painter, qreal w, qreal h, bool highContrast) {
    if (highContrast) {
        painter->fillRect(QRectF(0, 0, w, h), QColor::fromRgba(0xFF020817));
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);

    QLinearGradient base(0, 0, w, h);
    base.setColorAt(0, QColor::fromRgba(0xFF02091B));
    base.setColorAt(0.5, QColor::fromRgba(0xFF041126));
    base.setColorAt(1, QColor::fromRgba(0xFF05091A));
    painter->fillRect(QRectF(0, 0, w, h), base);

    const QPointF glowCentre(w * 0.4, h * 0.6);
    // Past this radius the gradient keeps its last colour, which is fully transparent, so filling
    // the whole rectangle leaves the corners unchanged.
    QRadialGradient glow(glowCentre, 0.9 * std::min(w, h));
    glow.setColorAt(0, QColor::fromRgba(0x100079DE));
    glow.setColorAt(1, QColor::fromRgba(0x000079DE));
    painter->fillRect(QRectF(0, 0, w, h), glow);

    paintGrid(painter, w, h);
    paintDots(painter, w, h);

    paintTraces(painter, QColor::fromRgba(0xFF008FEA));
    painter->save();
    // Moving the origin to the far corner before turning sends (x, y) to (w - x, h - y), so the
    // second bundle grows from the bottom right.
    painter->translate(w, h);
    painter->rotate(180);
    paintTraces(painter, QColor::fromRgba(0xFF7951D5));
    painter->restore();
}

} // namespace

ArenaBackground::ArenaBackground(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

void ArenaBackground::setHighContrast(bool highContrast) {
    if (m_highContrast == highContrast)
        return;
    m_highContrast = highContrast;
    // The pixel size stays the same when the style changes, so this flag is what forces the
    // repaint.
    m_stale = true;
    Q_EMIT highContrastChanged();
    update();
}

void ArenaBackground::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* ArenaBackground::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* image = static_cast<QSGImageNode*>(node);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // Physical pixels: an 800 by 600 item at ratio 1.5 needs a 1200 by 900 texture. A changed
    // ratio therefore also triggers a repaint.
    const QSize pixels = (size() * ratio).toSize();
    if (pixels.isEmpty()) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        // The node deletes its texture when it is replaced or the node is destroyed.
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
    }
    if (m_stale || !image->texture() || image->texture()->textureSize() != pixels) {
        QImage backdrop(pixels, QImage::Format_RGB32);
        // Lets the painting code work in item units while filling every physical pixel.
        backdrop.setDevicePixelRatio(ratio);
        QPainter painter(&backdrop);
        paintBackdrop(&painter, width(), height(), m_highContrast);
        painter.end();
        image->setTexture(window()->createTextureFromImage(backdrop));
        m_stale = false;
    }
    image->setRect(boundingRect());
    return image;
}

} // namespace velmarisa
