#include "arena_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace velmarisa {

namespace {

// The faint grid: lines half a logical pixel wide, every 24 pixels. Antialiased lines cost tens of
// milliseconds at this size (a span per scanline for every vertical line), so the grid is filled in device
// pixels instead: each line's coverage of a pixel row or column is folded into the alpha, and the vertical
// lines are one row of pixels that a texture brush repeats down the image.
void paintGrid(QPainter* painter, qreal width, qreal height) {
    const qreal ratio = painter->device()->devicePixelRatioF();
    const int columns = qCeil(width * ratio);
    const int rows = qCeil(height * ratio);
    // Calls `fill` with each device pixel that a line at `centre` covers, and the line's colour there.
    const auto eachPixelOf = [ratio](qreal centre, int end, const auto& fill) {
        const qreal from = (centre - 0.25) * ratio;
        const qreal to = (centre + 0.25) * ratio;
        for (int pixel = std::max(0, qFloor(from)); pixel < to && pixel < end; ++pixel) {
            const qreal cover = std::min(to, pixel + 1.0) - std::max(from, qreal(pixel));
            QColor colour = QColor::fromRgba(0x050C75B7);
            colour.setAlphaF(colour.alphaF() * float(cover));
            if (colour.alpha() > 0)
                fill(pixel, colour);
        }
    };
    QImage verticals(columns, 1, QImage::Format_ARGB32_Premultiplied);
    verticals.fill(Qt::transparent);
    for (qreal x = 14; x < width; x += 24)
        eachPixelOf(x, columns,
                    [&](int pixel, const QColor& colour) { verticals.setPixelColor(pixel, 0, colour); });

    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(0, 0, columns, rows), QBrush(verticals));
    for (qreal y = 8; y < height; y += 24)
        eachPixelOf(y, rows, [&](int pixel, const QColor& colour) {
            painter->fillRect(QRect(0, pixel, columns, 1), colour);
        });
    painter->restore();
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

// A painted backdrop and what it was painted for.
struct PaintedBackdrop {
    QSizeF size;
    qreal ratio = 0;
    bool highContrast = false;
    QImage image;
};

} // namespace

// Only the scene graph's synchronisation asks, while the program's thread waits for it, so one asks at a
// time; the last image handed out may be let go on the render thread, which only drops its hold.
QImage backdropImage(const QSizeF& size, qreal ratio, bool highContrast) {
    static std::weak_ptr<const PaintedBackdrop> last;
    std::shared_ptr<const PaintedBackdrop> painted = last.lock();
    if (!painted || painted->size != size || painted->ratio != ratio ||
        painted->highContrast != highContrast) {
        QImage backdrop((size * ratio).toSize(), QImage::Format_RGB32);
        backdrop.setDevicePixelRatio(ratio);
        QPainter painter(&backdrop);
        paintBackdrop(&painter, size.width(), size.height(), highContrast);
        painter.end();
        painted =
            std::make_shared<const PaintedBackdrop>(PaintedBackdrop{size, ratio, highContrast, backdrop});
        last = painted;
    }
    // An image over the painted pixels that keeps them alive as long as it or a copy of it lives.
    const QImage& pixels = painted->image;
    QImage shown(
        pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format(),
        [](void* hold) { delete static_cast<std::shared_ptr<const PaintedBackdrop>*>(hold); },
        new std::shared_ptr<const PaintedBackdrop>(painted));
    shown.setDevicePixelRatio(ratio);
    return shown;
}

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

// A window moved to a screen of another density keeps its size in points: the backdrop is painted again
// for the new pixels.
void ArenaBackground::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

QSGNode* ArenaBackground::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* image = static_cast<QSGImageNode*>(node);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = (size() * ratio).toSize();
    if (pixels.isEmpty()) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
    }
    if (m_stale || !image->texture() || image->texture()->textureSize() != pixels) {
        image->setTexture(window()->createTextureFromImage(backdropImage(size(), ratio, m_highContrast)));
        m_stale = false;
    }
    image->setRect(boundingRect());
    return image;
}

} // namespace velmarisa
