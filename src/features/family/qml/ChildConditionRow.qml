import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One condition of taking part: a check in the accent colour when it holds, a muted information mark when
// not, its name and its state.
RowLayout {
    id: row

    property string title
    property string status
    property bool holds: false

    spacing: ArenaTheme.space5
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ": " + status

    K4Icon {
        name: row.holds ? "check_circle" : "info"
        size: ArenaTheme.smallIconSize
        color: row.holds ? ArenaTheme.accent : ArenaTheme.mutedText
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: ArenaTheme.space1
        K4Text {
            Layout.fillWidth: true
            text: row.title
            font.pixelSize: ArenaTheme.bodySize
            font.weight: Font.DemiBold
        }
        K4Paragraph {
            Layout.fillWidth: true
            text: row.status
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
        }
    }
}
