import QtQuick
import Velmarisa.Design

// Below 960 px of width the content fills the box; from 960 px it sits in a column of `contentWidth`,
// full height, centred at the top.
Item {
    id: box

    property real contentWidth: 920
    default property alias content: column.data
    readonly property bool narrowed: width >= ArenaTheme.desktopBreakpoint

    Item {
        id: column
        width: box.narrowed ? Math.min(box.contentWidth, box.width) : box.width
        height: box.height
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
