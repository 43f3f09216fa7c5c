#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace velmarisa {

// The file a picture is read from at a device pixel ratio: its "@2x" sibling (name@2x.png beside name.png)
// above ratio 1 when there is one, else the file itself.
[[nodiscard]] QString pictureFileFor(const QString& source, qreal devicePixelRatio);

// Where a picture of `picture` size is drawn inside `bounds`: as large as fits, its proportions kept,
// centred.
[[nodiscard]] QRectF fittedPictureRect(const QRectF& bounds, const QSizeF& picture);

// A bundled picture drawn as large as it fits in the size its parent gives it, its proportions kept. Read
// straight from the resources with the decoders built into Qt, so that a first frame does not wait for the
// image plug-ins to be searched and loaded, as it would for an Image; the "@2x" file is read only on
// high-DPI displays.
class ArenaPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// The picture's resource path (":/…" or "qrc:/…").
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit ArenaPicture(QQuickItem* parent = nullptr);

    [[nodiscard]] const QString& source() const { return m_source; }
    void setSource(const QString& source);

Q_SIGNALS:
    void sourceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QString m_source;
    QString m_shownFile;      // the file the texture shown was made from
    QString m_unreadableFile; // a file that could not be read, not tried again
};

} // namespace velmarisa
