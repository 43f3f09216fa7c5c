import QtQuick
import Velmarisa.Design

// Reveals its content once: fading in while rising from 24 px below its place.
Item {
    id: reveal

    default property alias content: holder.data
    property real progress: ArenaTheme.animationsEnabled ? 0 : 1

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: reveal.width
        height: reveal.height
        opacity: reveal.progress
        y: 24 * (1 - reveal.progress)
    }

    NumberAnimation on progress {
        running: ArenaTheme.animationsEnabled
        from: 0
        to: 1
        duration: 1100
        easing.type: Easing.OutCubic
    }
}
