/*
 * Paints a progress ring in three layers: a faint full circle, a blurred copy of the arc as its
 * glow, and the sharp arc on top. The property setters store a changed value, signal it and ask
 * for a repaint; paint then works from m_progress and m_urgent alone. Both arc layers go through
 * drawArc, so their shape and colours agree.
 */
#include "practice_ring.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace velmarisa {

namespace {

// Distance from the square's edge to the middle of the stroke. Half the arc's width is 2, so 3
// units stay free outside it.
constexpr double kInset = 5;
constexpr double kTrackWidth = 2;
constexpr double kArcWidth = 4;
constexpr double kGlowSigma = 5;

// A Gaussian blur of the image's premultiplied pixels, one pass across and one down.
QImage blurred(const QImage& source, double sigma) {
    // Three sigmas hold nearly all of a Gaussian's weight. A sigma of 5 gives a radius of 15 and
    // 31 weights.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> weights(2 * radius + 1);
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += weights[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Scaled to a sum of 1, so the blur spreads the light without brightening it.
    for (double& weight : weights)
        weight /= total;

    // With premultiplied colour, transparent pixels add no colour of their own to the sums.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const bool across : {true, false}) {
        // Each pass reads this unchanged copy; reading from the image being written would blur
        // pixels already blurred.
        const QImage from = image;
        const int length = across ? image.width() : image.height();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                std::array<double, 4> sum{};
                for (int k = -radius; k <= radius; ++k) {
                    const int at = (across ? x : y) + k;
                    // Neighbours outside the image count as transparent, so the glow fades towards
                    // the borders.
                    if (at < 0 || at >= length)
                        continue;
                    const QRgb pixel = across ? from.pixel(at, y) : from.pixel(x, at);
                    const double weight = weights[k + radius];
                    sum[0] += weight * qRed(pixel);
                    sum[1] += weight * qGreen(pixel);
                    sum[2] += weight * qBlue(pixel);
                    sum[3] += weight * qAlpha(pixel);
                }
                image.setPixel(x, y, qRgba(int(sum[0]), int(sum[1]), int(sum[2]), int(sum[3])));
            }
        }
    }
    return image;
}

QConicalGradient sweep(const QRectF& square, bool urgent) {
    // Qt's conical gradient runs counter-clockwise from 3 o'clock; stops are placed so the colours meet the
    // arc clockwise from the top.
    QConicalGradient gradient(square.center(), 90);
    // The first and last colours are equal, which hides the seam at the top.
    const std::vector<QColor> colours =
        urgent ? std::vector<QColor>{QColor(0xFF4081), QColor(0xFF9800), QColor(0xFF4081)}
               : std::vector<QColor>{QColor(0x18FFFF), QColor(0xE040FB), QColor(0xFF4081), QColor(0xFFD740),
                                     QColor(0x18FFFF)};
    // Position 1 - i / (n - 1) reverses the direction: five colours land at 1, 0.75, 0.5, 0.25 and
    // 0, so the second one is met at 3 o'clock.
    for (size_t i = 0; i < colours.size(); ++i)
        gradient.setColorAt(1.0 - double(i) / double(colours.size() - 1), colours[i]);
    return gradient;
}

// A progress of 0.25 gives a span of -1440 sixteenths, a quarter turn clockwise.
void drawArc(QPainter& painter, const QRectF& square, double progress, bool urgent) {
    QPen pen(QBrush(sweep(square, urgent)), kArcWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Angles in sixteenths of a degree, counter-clockwise positive: from the top, clockwise.
    painter.drawArc(square.adjusted(kInset, kInset, -kInset, -kInset), 90 * 16,
                    -static_cast<int>(std::lround(progress * 360 * 16)));
}

} // namespace

PracticeRing::PracticeRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PracticeRing::setProgress(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    // qFuzzyCompare is relative and does not work against 0, hence the 1 added to both sides.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    update();
}

void PracticeRing::setUrgent(bool urgent) {
    if (urgent == m_urgent)
        return;
    m_urgent = urgent;
    Q_EMIT urgentChanged();
    update();
}

void PracticeRing::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    // At 10 units or less the inset leaves no radius to draw.
    if (side <= 2 * kInset)
        return;
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);

    const double radius = (side - 2 * kInset) / 2;
    // fromRgba keeps the alpha of 0x1F, about 12 percent; the plain QColor constructor would make
    // the track opaque.
    painter->setPen(QPen(QColor::fromRgba(0x1FFFFFFF), kTrackWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(square.center(), radius, radius);
    if (m_progress <= 0)
        return;

    QImage glow(QSize(int(std::ceil(side)), int(std::ceil(side))), QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is read for the blur.
        QPainter glowPainter(&glow);
        glowPainter.setRenderHint(QPainter::Antialiasing);
        // Drawn from the image's own origin; drawImage moves the result back to the square's
        // corner.
        drawArc(glowPainter, QRectF(QPointF(0, 0), square.size()), m_progress, m_urgent);
    }
    painter->drawImage(square.topLeft(), blurred(glow, kGlowSigma));
    drawArc(*painter, square, m_progress, m_urgent);
}

} // namespace velmarisa
