import QtQuick
import QtQuick.Controls
import Velmarisa.Design

// The bottom sheet of every screen: modal over the theme's scrim, centred at the window's bottom edge, at
// most `maximumWidth` wide and `heightRatio` of the window high; Escape or a press outside closes it.
Popup {
    id: sheet

    property real maximumWidth: 720
    property real heightRatio: 0.86

    parent: Overlay.overlay
    modal: true
    dim: true
    width: parent ? Math.min(parent.width, maximumWidth) : 0
    height: parent ? parent.height * heightRatio : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: ArenaTheme.scrim }

    background: Rectangle {
        color: ArenaTheme.dialog
        radius: ArenaTheme.dialogRadius
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line
        // Square lower corners: the sheet sits on the window's bottom edge.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }
}
