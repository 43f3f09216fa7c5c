#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace velmarisa {

// The backdrop of a size, pixel density and style, painted. Backdrops of the same size and style show the
// same picture: while an image handed out here is alive (with the software renderer, in the texture that
// shows it), the next backdrop like it gets the same pixels instead of a second painting and a second
// window-sized image. Once none is alive the pixels are freed, as a renderer that has uploaded its texture
// no longer needs them.
[[nodiscard]] QImage backdropImage(const QSizeF& size, qreal ratio, bool highContrast);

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
