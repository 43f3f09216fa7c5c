import QtQuick
import Velmarisa.Design

// A pill in the warning colour: a small icon and an extra-bold label.
Rectangle {
    id: badge

    property string iconName
    property string label

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: ArenaTheme.alpha(ArenaTheme.warning, 0.10)
    border.width: 1
    border.color: ArenaTheme.alpha(ArenaTheme.warning, 0.34)
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        K4Icon {
            name: badge.iconName
            size: 14
            color: ArenaTheme.warning
            visible: badge.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
        }
        K4Text {
            text: badge.label
            color: ArenaTheme.warning
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
