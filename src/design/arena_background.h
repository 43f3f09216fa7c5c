#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace velmarisa {

// The painted backdrop behind every page. Painted once per size; a redraw of the page reuses the texture.
class ArenaBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// Flat dark fill instead of the decorated backdrop.
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY highContrastChanged)

public:
    explicit ArenaBackground(QQuickItem* parent = nullptr);

    [[nodiscard]] bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool highContrast);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void highContrastChanged();

private:
    bool m_highContrast = false;
};

} // namespace velmarisa
