import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One award: its picture, title and where the player stands, its description, progress and caption.
K4Card {
    id: card

    required property string title
    required property string sheetTitle
    required property string description
    required property string asset
    required property bool reached
    required property real progress
    required property string caption
    required property string sheetProgress
    required property string xp

    signal opened()

    tappable: true
    Accessible.name: title + ". " + (reached ? "В вашей коллекции" : "На пути к награде") + ". " + caption
    onTapped: opened()

    RowLayout {
        width: parent.width
        spacing: ArenaTheme.space8
        Image {
            source: "qrc:/" + card.asset
            sourceSize.width: 144; sourceSize.height: 168
            Layout.preferredWidth: 72
            Layout.preferredHeight: 84
            Layout.alignment: Qt.AlignTop
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            K4Text {
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: ArenaTheme.largeBodySize
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            K4Text {
                text: card.reached ? "В вашей коллекции" : "На пути к награде"
                color: card.reached ? ArenaTheme.accent : ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.smallBodySize
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                visible: card.description.length > 0
                text: card.description
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.middleBodySize
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            ProgressLine { Layout.fillWidth: true; Layout.topMargin: ArenaTheme.space2; value: card.progress }
            RowLayout {
                spacing: ArenaTheme.space2
                K4Icon {
                    name: card.reached ? "check_circle" : "flag"
                    size: ArenaTheme.smallIconSize
                    color: card.reached ? ArenaTheme.accent : ArenaTheme.mutedTextLight
                }
                K4Text {
                    text: card.caption
                    color: card.reached ? ArenaTheme.accent : ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.smallBodySize
                    Accessible.ignored: true
                }
            }
        }
    }
}
