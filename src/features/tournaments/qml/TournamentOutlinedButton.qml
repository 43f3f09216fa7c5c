import QtQuick
import QtQuick.Controls
import Velmarisa

// A full-width outlined button for the secondary actions of the tournament screens.
AbstractButton {
    id: button

    property string label
    property string iconName

    text: label
    implicitHeight: 48
    implicitWidth: Math.max(200, row.implicitWidth + 32)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: label
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: button.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.06) : "transparent"
        border.width: button.activeFocus ? 2 : ArenaTheme.lineWidth
        border.color: button.activeFocus ? ArenaTheme.accent : ArenaTheme.alpha(ArenaTheme.accent, 0.5)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            K4Icon {
                name: button.iconName
                size: 18
                color: ArenaTheme.accent
                visible: button.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.label
                color: ArenaTheme.accent
                font.family: ArenaTheme.fontFamily
                font.pixelSize: ArenaTheme.labelSize
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
