#pragma once

#include <QQuickItem>
#include <QtQml/qqml.h>

class QSGImageNode;

namespace velmarisa {

// What the items that show one texture of their own share: a new frame is asked for whenever the item's
// size or its window's pixel density changes, and the image node is made alike for each.
class ArenaImageItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ArenaImageItem(QQuickItem* parent = nullptr);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

    // The node the scene graph handed back, or a new one that owns its textures and filters them smoothly.
    [[nodiscard]] QSGImageNode* imageNode(QSGNode* node) const;
};

} // namespace velmarisa
