/*
 * Shows one picture file as a scene graph texture, fitted into the item. Changes of source, size
 * or pixel density only request an update; updatePaintNode then picks the file, decodes it if it
 * differs from the one shown, and places the node. A resize therefore reuses the texture.
 */
#include "arena_picture.h"

#include <QFile>
#include <QQuickWindow>
#include <QSGImageNode>

namespace velmarisa {

QString pictureFileFor(const QString& source, qreal devicePixelRatio) {
    // Dropping three characters keeps the colon: "qrc:/a.png" becomes ":/a.png", a path QFile and
    // QImage can open.
    QString file = source.startsWith(QLatin1String("qrc:")) ? source.mid(3) : source;
    if (devicePixelRatio <= 1)
        return file;
    const qsizetype dot = file.lastIndexOf(u'.');
    const qsizetype slash = file.lastIndexOf(u'/');
    // Without a dot inside the file name, past its first character, there is no suffix to put
    // "@2x" before.
    if (dot <= slash + 1)
        return file;
    QString large = file;
    large.insert(dot, QLatin1String("@2x"));
    return QFile::exists(large) ? large : file;
}

QRectF fittedPictureRect(const QRectF& bounds, const QSizeF& picture) {
    if (bounds.isEmpty() || picture.isEmpty())
        return {};
    // A 100x50 picture in 60x60 bounds becomes 60x30, with its top left at (0, 15).
    const QSizeF fitted = picture.scaled(bounds.size(), Qt::KeepAspectRatio);
    return {bounds.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted};
}

ArenaPicture::ArenaPicture(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void ArenaPicture::setSource(const QString& source) {
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    update();
}

void ArenaPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ArenaPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

QSGNode* ArenaPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* image = static_cast<QSGImageNode*>(node);
    const QString file =
        m_source.isEmpty() ? QString() : pictureFileFor(m_source, window()->effectiveDevicePixelRatio());
    if (!image || file != m_shownFile) {
        const QImage picture = file.isEmpty() || file == m_unreadableFile ? QImage() : QImage(file);
        if (picture.isNull()) {
            if (!file.isEmpty() && file != m_unreadableFile)
                qWarning("ArenaPicture: cannot read %s", qPrintable(file));
            // Remembered so that later updates neither decode nor warn again; an empty source
            // clears it, which allows another try.
            m_unreadableFile = file;
            m_shownFile.clear();
            delete image;
            return nullptr;
        }
        if (!image) {
            image = window()->createImageNode();
            image->setOwnsTexture(true);
            image->setFiltering(QSGTexture::Linear);
        }
        image->setTexture(window()->createTextureFromImage(picture));
        m_shownFile = file;
    }
    // Only the texture's proportions count here, not its pixel size.
    image->setRect(fittedPictureRect(boundingRect(), image->texture()->textureSize()));
    return image;
}

} // namespace velmarisa
