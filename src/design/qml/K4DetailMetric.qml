pragma ComponentBehavior: Bound

import QtQuick
import Velmarisa.Design

// An icon and a muted label on one line, the value below; tighter on very small screens.
Column {
    id: metric

    property string iconName
    property string label
    property string value
    readonly property bool tight: Window.width <= 340 && Window.height < 700

    spacing: tight ? 2 : 4
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Row {
        spacing: metric.tight ? 4 : 6
        K4Icon { name: metric.iconName; size: 16; color: ArenaTheme.mutedText }
        K4Text {
            text: metric.label
            color: ArenaTheme.mutedText
            font.pixelSize: 11
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    K4Text {
        text: metric.value
        color: ArenaTheme.text
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
}
