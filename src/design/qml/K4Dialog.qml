import QtQuick
import QtQuick.Controls
import Velmarisa.Design

// The dialog of every screen: modal over the theme's scrim, centred in the window, at most `maximumWidth`
// wide; Escape or a press outside closes it.
Popup {
    id: dialog

    property real maximumWidth: 420

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(maximumWidth, (parent ? parent.width : maximumWidth) - 32)
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: ArenaTheme.scrim }

    background: Rectangle {
        radius: ArenaTheme.dialogRadius
        color: ArenaTheme.dialog
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line
    }
}
