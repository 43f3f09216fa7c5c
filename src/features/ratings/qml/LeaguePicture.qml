import QtQuick
import Velmarisa.Design

// A league's picture in a square of `size`; a muted hexagon when the league has none or it cannot be loaded.
Item {
    id: picture

    property string asset
    property real size: 48
    // What a screen reader hears: the league's name.
    property string name

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Image {
        id: image
        objectName: "leaguePictureImage"
        anchors.fill: parent
        source: picture.asset.length > 0 ? "qrc:/" + picture.asset : ""
        sourceSize.width: picture.size * 2; sourceSize.height: picture.size * 2
        fillMode: Image.PreserveAspectFit
        visible: status === Image.Ready
        Accessible.ignored: true
    }
    VelmarisaHexagon {
        objectName: "leaguePictureFallback"
        anchors.centerIn: parent
        size: picture.size * 0.8
        colour: ArenaTheme.mutedText
        visible: image.status !== Image.Ready
        Accessible.ignored: true
    }
}
