import QtQuick
import Velmarisa.Design

// The painted backdrop with the page's content above it; flat in high contrast.
Item {
    default property alias content: holder.data

    ArenaBackground {
        anchors.fill: parent
        highContrast: ArenaTheme.highContrast
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
