import QtQuick
import Velmarisa.Design

// A thin progress bar, `value` from 0 to 1.
Rectangle {
    id: line

    property real value: 0

    implicitHeight: ArenaTheme.space2
    radius: height / 2
    color: ArenaTheme.line
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(value * 100) + " %"

    Rectangle {
        width: parent.width * Math.max(0, Math.min(1, line.value))
        height: parent.height
        radius: parent.radius
        color: ArenaTheme.accent
    }
}
