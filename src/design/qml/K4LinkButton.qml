import QtQuick
import Velmarisa.Design
import QtQuick.Controls

// A text link in the accent colour with an optional leading icon. Enter, Return and Space press it.
AbstractButton {
    id: link

    property string iconName

    implicitHeight: 40
    implicitWidth: row.implicitWidth + 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: link.clicked()
    Keys.onReturnPressed: if (enabled) link.clicked()
    Keys.onEnterPressed: if (enabled) link.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: link.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.08) : "transparent"
        border.width: link.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            K4Icon {
                name: link.iconName
                size: 18
                color: link.enabled ? ArenaTheme.accent : ArenaTheme.mutedText
                visible: link.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
            }
            K4Text {
                text: link.text
                color: link.enabled ? ArenaTheme.accent : ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
}
