#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace velmarisa {

// The hexagon emblem: a regular hexagon with a vertex at the top, tinted by `colour`, with a metallic rim.
class VelmarisaHexagonPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// The emblem's tint.
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)

public:
    explicit VelmarisaHexagonPainter(QQuickItem* parent = nullptr);

    [[nodiscard]] QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colourChanged();

private:
    QColor m_colour{0x9B, 0xF5, 0xD0};
};

} // namespace velmarisa
