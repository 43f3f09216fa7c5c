import QtQuick
import Velmarisa.Design

// A size x size hexagon emblem with its content centred inside an 18 % margin.
Item {
    id: emblem

    property real size: 64
    property color colour: ArenaTheme.accent
    default property alias content: inner.data

    implicitWidth: size
    implicitHeight: size

    VelmarisaHexagonPainter {
        anchors.fill: parent
        colour: emblem.colour
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: emblem.size * 0.18
    }
}
