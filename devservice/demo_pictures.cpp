/*
 * Paints the demo pictures in code and serves them as PNG bytes. demoPicture() looks the file name
 * up in a table of drawing functions, has render() run the matching one on a blank image, and
 * keeps the encoded result for later requests. Each drawing paints from back to front, so the
 * order of its steps decides what covers what.
 */
#include "demo_pictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace devservice {

namespace {

// The screen shows pictures at 32 : 17.
constexpr int kWidth = 640;
// 640 * 17 / 32 = 340. Many coordinates below are fixed for this size, so changing it means
// redrawing the scenes.
constexpr int kHeight = 340;

// A storm at sea at dawn: a low sun behind clouds, a tall green wave and the wreck's mast on it.
void drawStormySea(QPainter& painter) {
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(0x5b, 0x3a, 0x29));
    sky.setColorAt(0.45, QColor(0xe8, 0xa2, 0x4a));
    sky.setColorAt(0.7, QColor(0xf6, 0xd8, 0x8c));
    painter.fillRect(0, 0, kWidth, kHeight, sky);

    QRadialGradient sun(QPointF(430, 175), 120);
    sun.setColorAt(0.0, QColor(255, 246, 210));
    sun.setColorAt(0.3, QColor(255, 220, 140, 220));
    // Alpha 0 at the rim lets the glow fade into the sky without a visible edge.
    sun.setColorAt(1.0, QColor(255, 200, 120, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(430, 175), 120, 120);

    painter.setBrush(QColor(0x6e, 0x4a, 0x35, 150));
    for (const QRectF& cloud : {QRectF(-40, 20, 300, 70), QRectF(180, 60, 260, 50), QRectF(470, 30, 230, 60)})
        painter.drawEllipse(cloud);

    // Three ranks of waves, the nearest darkest, each a crest curling to the right.
    const QColor waters[] = {QColor(0x4f, 0x8a, 0x7c), QColor(0x2f, 0x6a, 0x62), QColor(0x16, 0x40, 0x45)};
    for (int rank = 0; rank < 3; ++rank) {
        // The bases are 210, 255 and 300, so each rank starts lower and covers part of the one
        // behind.
        const qreal base = 210 + rank * 45;
        QPainterPath wave(QPointF(0, base));
        for (int x = 0; x < kWidth; x += 160) {
            // Only the second curve of the middle rank rises higher: 255 - 40 - 90 = 125 instead
            // of 215. These are control points, which pull the curve upwards without its reaching
            // them.
            const qreal crest = base - 40 - (rank == 1 && x == 160 ? 90 : 0);
            wave.cubicTo(QPointF(x + 60, crest), QPointF(x + 120, crest - 10), QPointF(x + 160, base));
        }
        // Running down to the bottom corners fills all the water below the crests, not just the
        // curves.
        wave.lineTo(kWidth, kHeight);
        wave.lineTo(0, kHeight);
        wave.closeSubpath();
        painter.setBrush(waters[rank]);
        painter.drawPath(wave);
    }
    // Foam on the crests.
    painter.setBrush(QColor(255, 250, 235, 170));
    for (const QPointF& foam : {QPointF(250, 120), QPointF(110, 215), QPointF(420, 222), QPointF(560, 262)})
        painter.drawEllipse(foam, 26, 8);

    // The mast with a scrap of sail and the survivors' raft.
    painter.setPen(QPen(QColor(0x2a, 0x1c, 0x14), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(330, 290), QPointF(350, 200));
    // The pen goes off again, or the raft and sail would get the mast's thick outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3b, 0x2a, 0x20));
    painter.drawRect(QRectF(290, 285, 110, 12));
    painter.setBrush(QColor(0xd9, 0xc9, 0xa3));
    painter.drawPolygon(QPolygonF{QPointF(348, 208), QPointF(390, 228), QPointF(345, 240)});
}

// The first crewed orbit: the night side of the Earth, stars, and the Vostok capsule on its last stage.
void drawVostok(QPainter& painter) {
    QLinearGradient space(0, 0, 0, kHeight);
    space.setColorAt(0.0, QColor(0x05, 0x08, 0x1c));
    space.setColorAt(1.0, QColor(0x14, 0x1c, 0x46));
    painter.fillRect(0, 0, kWidth, kHeight, space);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    // A fixed seed puts the stars in the same places on every run; the unsigned arithmetic simply
    // wraps round.
    quint32 seed = 7;
    for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The shift drops the low bits, which repeat in short cycles in this kind of generator.
        const qreal x = (seed >> 8) % kWidth;
        seed = seed * 1103515245u + 12345u;
        const qreal y = (seed >> 8) % kHeight;
        painter.drawEllipse(QPointF(x, y), 1.2, 1.2);
    }

    // The Earth's limb with its blue haze.
    QRadialGradient earth(QPointF(120, 700), 560);
    earth.setColorAt(0.0, QColor(0x1f, 0x6f, 0xb5));
    earth.setColorAt(0.93, QColor(0x2a, 0x8c, 0xd0));
    // The haze lies in the outer 7 percent of the radius, from about 521 to 560, and ends
    // transparent.
    earth.setColorAt(0.97, QColor(0x9c, 0xd8, 0xff));
    earth.setColorAt(1.0, QColor(0x9c, 0xd8, 0xff, 0));
    painter.setBrush(earth);
    // The centre is far below the picture, whose bottom is at 340. With radius 560 the top of the
    // disc is at 700 - 560 = 140, so only a cap shows.
    painter.drawEllipse(QPointF(120, 700), 560, 560);
    painter.setBrush(QColor(0x3c, 0x8d, 0x4f, 170));
    painter.drawEllipse(QRectF(60, 230, 180, 60));
    painter.drawEllipse(QRectF(300, 270, 120, 40));

    // The capsule: a sphere on a cone-shaped instrument module, with the last stage's nozzles behind.
    painter.save();
    // Moving before rotating makes the capsule turn about its own origin at (440, 120). The
    // negative angle is anticlockwise, so the nozzle end, on positive x, points up.
    painter.translate(440, 120);
    painter.rotate(-18);
    painter.setBrush(QColor(0x8a, 0x8f, 0x98));
    painter.drawRect(QRectF(40, -22, 110, 44));
    painter.setBrush(QColor(0x55, 0x5a, 0x62));
    for (int i = 0; i < 3; ++i)
        painter.drawRect(QRectF(150, -20 + i * 15, 20, 10));
    QPainterPath module;
    module.moveTo(-10, -30);
    module.lineTo(40, -22);
    module.lineTo(40, 22);
    module.lineTo(-10, 30);
    module.closeSubpath();
    painter.setBrush(QColor(0xb6, 0xbb, 0xc4));
    painter.drawPath(module);
    QRadialGradient sphere(QPointF(-50, -12), 60);
    sphere.setColorAt(0.0, QColor(0xf1, 0xf3, 0xf6));
    sphere.setColorAt(1.0, QColor(0x7f, 0x86, 0x92));
    painter.setBrush(sphere);
    // Drawn after the module so that it laps over the module's left edge at x = -10.
    painter.drawEllipse(QPointF(-40, 0), 42, 42);
    painter.setBrush(QColor(0x1d, 0x2b, 0x4a));
    painter.drawEllipse(QPointF(-58, -8), 9, 9);
    painter.restore();
}

QByteArray render(const std::function<void(QPainter&)>& draw) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the image is saved, so all drawing is complete
        // by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

std::optional<QByteArray> demoPicture(const QString& fileName) {
    static const QHash<QString, std::function<void(QPainter&)>> drawings{
        {QStringLiteral("devyatyi-val.png"), drawStormySea},
        {QStringLiteral("vostok.png"), drawVostok},
    };
    // Filled without a lock, so calls must not overlap between threads.
    static QHash<QString, QByteArray> rendered;
    const auto drawing = drawings.constFind(fileName);
    // Unknown names return before the cache is touched, so it holds at most one entry per drawing.
    if (drawing == drawings.cend())
        return std::nullopt;
    auto found = rendered.find(fileName);
    if (found == rendered.end())
        found = rendered.insert(fileName, render(*drawing));
    return *found;
}

} // namespace devservice
