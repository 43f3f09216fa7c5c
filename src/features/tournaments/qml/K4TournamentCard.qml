import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Tournaments

// One catalogue card: trophy, start, title, mode and league, then status, seats, heart and an arrow.
K4Card {
    id: card

    required property string tournamentId
    required property string title
    required property string trophy
    required property string start
    required property string mode
    required property string league
    required property string statusLine
    required property string seats
    required property int accentIndex
    property var favorites: null

    signal opened()

    // The catalogue cycles its cards through three colours; a short list may give all one.
    property color tone: ArenaTheme.cardAccents[accentIndex % 3]

    accent: tone
    tappable: true
    padding: ArenaTheme.space8
    onTapped: card.opened()
    Accessible.name: title
    // The card is one button for a screen reader: it hears what the card shows besides the title.
    readonly property var spokenFacts: [start, statusLine, mode, league, "Участники: " + seats]
    Accessible.description: spokenFacts.join(", ")

    RowLayout {
        width: parent.width
        spacing: ArenaTheme.space7

        Image {
            Layout.preferredWidth: 64
            Layout.preferredHeight: 77
            Layout.alignment: Qt.AlignTop
            source: "qrc:/" + card.trophy
            sourceSize.width: 128; sourceSize.height: 154
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            K4Paragraph {
                text: card.start
                color: card.tone
                font.pixelSize: ArenaTheme.smallBodySize
                font.weight: Font.Bold
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: ArenaTheme.sectionSize
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: card.mode + " · " + card.league
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space5
                K4Paragraph {
                    Layout.fillWidth: true
                    text: card.statusLine
                    color: card.tone
                    font.pixelSize: ArenaTheme.smallBodySize
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                K4Icon { name: "group"; size: 16; color: ArenaTheme.mutedText }
                K4Paragraph {
                    text: card.seats
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallBodySize
                }
                K4FavoriteButton {
                    favorites: card.favorites
                    tournamentId: card.tournamentId
                }
                K4Icon { name: "chevron_right"; size: 22; color: ArenaTheme.mutedText }
            }
        }
    }
}
