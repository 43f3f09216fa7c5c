#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace velmarisa {

// The painted backdrop behind every page. Painted into an image once per size and style, which the scene
// graph then shows as a texture; a redraw of the page reuses it, and so does another backdrop of the same
// size and style.
class ArenaBackground : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// Flat dark fill instead of the decorated backdrop.
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY highContrastChanged)

public:
    explicit ArenaBackground(QQuickItem* parent = nullptr);

    [[nodiscard]] bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool highContrast);

Q_SIGNALS:
    void highContrastChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool m_highContrast = false;
    bool m_stale = true; // the texture shown does not match the style any more
};

} // namespace velmarisa
