import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One leaderboard line: the place in a narrow column (gold for the first place, accent for the player's
// own row, else muted), the avatar, the public name with "Вы" under the player's own, and the total.
Item {
    id: row

    required property string place
    required property string name
    required property string avatarKey
    required property string total
    required property bool own
    required property bool first
    property url apiBaseUrl
    readonly property color tone: first ? ArenaTheme.warning : own ? ArenaTheme.accent : ArenaTheme.mutedTextLight

    implicitHeight: layout.implicitHeight + 2 * ArenaTheme.space5
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: place + " место, " + name + (own ? ", вы" : "") + ", " + total + " очков"

    RowLayout {
        id: layout
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
                  leftMargin: ArenaTheme.space8; rightMargin: ArenaTheme.space8 }
        spacing: ArenaTheme.space6
        K4Text {
            Layout.preferredWidth: 40
            text: row.place
            color: row.tone
            font.pixelSize: ArenaTheme.largeBodySize
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
        K4PlayerAvatar {
            size: 38
            avatarKey: row.avatarKey
            apiBaseUrl: row.apiBaseUrl
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            K4Text {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            K4Text {
                visible: row.own
                text: "Вы"
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.smallLabelSize
                font.weight: Font.Bold
                Accessible.ignored: true
            }
        }
        K4Text {
            text: row.total
            color: row.tone
            font.pixelSize: ArenaTheme.bodySize
            font.weight: Font.Bold
            Accessible.ignored: true
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: ArenaTheme.focusLineWidth
        border.color: ArenaTheme.accent
        visible: row.activeFocus
        radius: ArenaTheme.space4
    }
}
