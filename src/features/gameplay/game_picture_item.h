#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// Draws a question's picture from its encoded bytes, filling the item with rounded corners.
class GamePictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// The encoded picture (from GamePictureLoader).
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    /// Corner radius in points.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY bytesChanged)
    /// The bytes decoded to a picture.
    Q_PROPERTY(bool valid READ valid NOTIFY bytesChanged)

public:
    explicit GamePictureItem(QQuickItem* parent = nullptr);

    [[nodiscard]] const QByteArray& bytes() const { return m_data; }
    void setBytes(const QByteArray& data);
    [[nodiscard]] double radius() const { return m_radius; }
    void setRadius(double radius);
    [[nodiscard]] bool valid() const { return !m_image.isNull(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void bytesChanged();

private:
    QByteArray m_data;
    QImage m_image;
    double m_radius = 16;
};

} // namespace velmarisa
