/*
 * Decodes the encoded bytes once, when they change, and paints the result scaled to fill the item
 * and clipped to rounded corners. Both setters store the new value, emit the shared bytesChanged
 * signal and call update(), so that Qt Quick later calls paint with the stored image. Bytes that
 * do not decode leave a null image: valid() is then false and paint draws nothing.
 */
#include "game_picture_item.h"

#include <QPainter>
#include <QPainterPath>

namespace velmarisa {

GamePictureItem::GamePictureItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void GamePictureItem::setBytes(const QByteArray& data) {
    if (data == m_data)
        return;
    m_data = data;
    m_image = QImage::fromData(data);
    Q_EMIT bytesChanged();
    update();
}

void GamePictureItem::setRadius(double radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT bytesChanged();
    update();
}

void GamePictureItem::paint(QPainter* painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF target(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(target, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    // Cover the frame: the picture is scaled to fill it and its middle is shown.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    // A 400×200 picture in a 100×100 item scales to 200×100 and lands at x = -50, so the clip cuts
    // 50 off either side.
    const QRectF placed((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    painter->drawImage(placed, m_image);
}

} // namespace velmarisa
