import QtQuick
import Velmarisa.Design
import QtQuick.Controls

// The outlined button of every screen: accent label with an optional icon, line border, at least 48 high.
// `mark` replaces the icon glyph with a drawn item (a provider's mark). Enter, Return and Space press it.
AbstractButton {
    id: button

    property string iconName
    property Component mark: null

    implicitHeight: 48
    implicitWidth: Math.max(48, row.implicitWidth + 32)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: if (enabled) button.clicked()
    Keys.onEnterPressed: if (enabled) button.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: button.down ? ArenaTheme.alpha(ArenaTheme.accent, 0.14)
                           : button.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.08) : "transparent"
        border.width: button.activeFocus ? 2 : ArenaTheme.lineWidth
        border.color: button.activeFocus ? ArenaTheme.accent : ArenaTheme.alpha(ArenaTheme.accent, 0.5)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            opacity: button.enabled ? 1 : 0.45
            Loader {
                sourceComponent: button.mark
                active: button.mark !== null
                visible: active
                anchors.verticalCenter: parent.verticalCenter
            }
            K4Icon {
                visible: button.mark === null && button.iconName.length > 0
                name: button.iconName
                size: 20
                color: ArenaTheme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            K4Text {
                text: button.text
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.labelSize
                font.weight: Font.ExtraBold
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
}
