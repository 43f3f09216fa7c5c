import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// A card that opens or does one thing: an icon, a title and a line under it; in the danger colour for an
// action that cannot be undone. Enter, Space and a press activate it.
K4Card {
    id: card

    property string iconName
    property string title
    property string detail
    property bool danger: false

    tappable: true
    accent: danger ? ArenaTheme.error : ArenaTheme.line
    implicitHeight: row.implicitHeight + 2 * padding
    padding: ArenaTheme.space8
    opacity: enabled ? 1 : 0.5
    Accessible.name: card.title + ". " + card.detail

    RowLayout {
        id: row
        width: parent.width
        spacing: ArenaTheme.space6
        K4Icon {
            name: card.iconName
            size: ArenaTheme.iconSize
            color: card.danger ? ArenaTheme.error : ArenaTheme.accent
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space1
            K4Text {
                Layout.fillWidth: true
                text: card.title
                color: card.danger ? ArenaTheme.error : ArenaTheme.text
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                text: card.detail
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
        K4Icon {
            name: "chevron_right"
            size: ArenaTheme.smallIconSize
            color: ArenaTheme.mutedText
            Accessible.ignored: true
        }
    }
}
