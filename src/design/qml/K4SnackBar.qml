import QtQuick
import Velmarisa.Design

// A short message floating at the bottom of its parent, on the dialog colour; hidden while its text is
// empty. The screen model clears the text after its time; a screen reader hears it as an alert.
K4Paragraph {
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: ArenaTheme.space12
    width: Math.min(parent.width - 2 * ArenaTheme.space8, 520)
    visible: text.length > 0
    color: ArenaTheme.text
    horizontalAlignment: Text.AlignHCenter
    Accessible.role: Accessible.AlertMessage

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.margins: -ArenaTheme.space6
        radius: ArenaTheme.buttonRadius
        color: ArenaTheme.dialog
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line
    }
}
