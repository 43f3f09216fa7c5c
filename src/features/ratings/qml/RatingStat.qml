import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// A statistic of a result: the value large and bold over its muted label.
ColumnLayout {
    id: stat

    property string value
    property string label

    spacing: ArenaTheme.space1
    width: Math.max(70, implicitWidth)
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    K4Text {
        text: stat.value
        font.pixelSize: ArenaTheme.headlineSize
        font.weight: Font.ExtraBold
        Accessible.ignored: true
    }
    K4Text {
        text: stat.label
        color: ArenaTheme.mutedTextLight
        font.pixelSize: ArenaTheme.smallBodySize
        Accessible.ignored: true
    }
}
