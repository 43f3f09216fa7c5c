import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Profile

// The reminder "Подготовьтесь к турнирам" with what the profile still lacks; it takes no room when nothing
// is missing. Tapping it opens the editing of the profile.
K4Card {
    id: card

    // The profile record as the service gives it.
    property var profile: ({})
    readonly property string missingLine: ProfileReadiness.missingLine(profile || {})

    signal activated()

    objectName: "profileReadiness"
    visible: missingLine.length > 0
    implicitHeight: visible ? row.implicitHeight + 2 * padding : 0
    accent: ArenaTheme.warning
    tappable: true
    Accessible.name: "Подготовьтесь к турнирам. " + missingLine
    onTapped: card.activated()

    RowLayout {
        id: row
        width: parent.width
        spacing: ArenaTheme.space7

        K4Icon { name: "person"; size: ArenaTheme.iconSize; color: ArenaTheme.warning }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            K4Text {
                Layout.fillWidth: true
                text: "Подготовьтесь к турнирам"
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                text: card.missingLine
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
        K4Icon { name: "chevron_right"; size: ArenaTheme.iconSize; color: ArenaTheme.mutedText }
    }
}
