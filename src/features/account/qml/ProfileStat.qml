import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One figure of the player's card: a large number over a small label, heard as "label: number".
ColumnLayout {
    id: stat

    property string value
    property string label

    spacing: ArenaTheme.space1
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    K4Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: stat.value
        font.pixelSize: ArenaTheme.headlineSize
        font.weight: Font.ExtraBold
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    K4Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: stat.label
        color: ArenaTheme.mutedTextLight
        font.pixelSize: ArenaTheme.smallBodySize
        Accessible.ignored: true
    }
}
