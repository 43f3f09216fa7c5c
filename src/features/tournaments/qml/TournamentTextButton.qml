import QtQuick
import QtQuick.Controls
import Velmarisa

// A text-only button in the accent colour with an optional leading icon.
AbstractButton {
    id: button

    property string label
    property string iconName

    text: label
    implicitHeight: 40
    implicitWidth: row.implicitWidth + 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: label
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: button.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.08) : "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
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
