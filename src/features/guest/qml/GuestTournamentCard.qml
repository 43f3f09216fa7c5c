import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One tournament a guest may enter: the trophy, the title, the start and a forward arrow.
K4Card {
    id: card

    property string tournamentTitle
    property string startText

    objectName: "guestTournamentCard"
    tappable: true
    implicitHeight: row.implicitHeight + 2 * padding
    Accessible.name: card.tournamentTitle + ", " + card.startText

    RowLayout {
        id: row
        width: parent.width
        spacing: ArenaTheme.space7

        Image {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 64
            source: "qrc:/assets/production_visuals/trophy_orange.png"
            sourceSize.width: 104; sourceSize.height: 128
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            K4Text {
                Layout.fillWidth: true
                text: card.tournamentTitle
                font.pixelSize: ArenaTheme.largeBodySize
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            K4Text {
                Layout.fillWidth: true
                text: card.startText
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
            }
        }
        K4Icon {
            name: "arrow_forward"
            color: ArenaTheme.mutedText
        }
    }
}
