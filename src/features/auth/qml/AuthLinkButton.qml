import QtQuick
import QtQuick.Controls
import Velmarisa

// A text link of the sign-in cards, in the accent colour.
AbstractButton {
    id: link

    implicitHeight: 40
    implicitWidth: label.implicitWidth + 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: link.clicked()
    Keys.onReturnPressed: if (enabled) link.clicked()
    Keys.onEnterPressed: if (enabled) link.clicked()

    background: Rectangle {
        radius: 10
        color: link.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.08) : "transparent"
        border.width: link.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: Text {
        id: label
        text: link.text
        color: link.enabled ? ArenaTheme.accent : ArenaTheme.mutedText
        font.family: ArenaTheme.fontFamily
        font.pixelSize: ArenaTheme.middleBodySize
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
