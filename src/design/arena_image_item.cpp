#include "arena_image_item.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace velmarisa {

ArenaImageItem::ArenaImageItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void ArenaImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// A window moved to a screen of another density keeps its size in points: the texture is made again for
// the new pixels.
void ArenaImageItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

QSGImageNode* ArenaImageItem::imageNode(QSGNode* node) const {
    if (node)
        return static_cast<QSGImageNode*>(node);
    QSGImageNode* image = window()->createImageNode();
    image->setOwnsTexture(true);
    image->setFiltering(QSGTexture::Linear);
    return image;
}

} // namespace velmarisa
