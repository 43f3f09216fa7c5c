import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Tournaments

// The nearest or the player's own tournament as a large card, or the invitation to find one when there is
// none. Narrower than 350 points the title stands above the picture row, otherwise beside the picture.
K4Card {
    id: hero

    property var tournament: null
    readonly property var texts: TournamentVocabulary.tournamentHero(tournament)
    readonly property bool stacked: width < 350

    signal action()

    accent: ArenaTheme.accent
    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: ArenaTheme.space6

        K4Paragraph {
            objectName: "heroCaption"
            text: hero.texts.caption
            color: ArenaTheme.accent
            font.pixelSize: ArenaTheme.smallLabelSize
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.2
        }
        Item {
            id: stackedTitleSlot
            Layout.fillWidth: true
            implicitWidth: hero.stacked ? heroTitle.implicitWidth : 0
            implicitHeight: hero.stacked ? heroTitle.implicitHeight : 0
            visible: hero.stacked
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space8
            Image {
                objectName: "heroTrophy"
                Layout.preferredWidth: hero.stacked ? 64 : 96
                Layout.preferredHeight: Layout.preferredWidth
                source: "qrc:/" + hero.texts.trophyAsset
                sourceSize.width: 192; sourceSize.height: 192
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space3
                Item {
                    id: sideTitleSlot
                    Layout.fillWidth: true
                    implicitWidth: !hero.stacked ? heroTitle.implicitWidth : 0
                    implicitHeight: !hero.stacked ? heroTitle.implicitHeight : 0
                    visible: !hero.stacked
                }
                K4Paragraph {
                    objectName: "heroStart"
                    Layout.fillWidth: true
                    text: hero.texts.startLine
                    color: ArenaTheme.mutedText
                    wrapMode: Text.WordWrap
                }
            }
        }
        K4Action {
            objectName: "heroAction"
            Layout.fillWidth: true
            label: hero.texts.actionLabel
            iconName: "arrow_forward"
            onClicked: hero.action()
        }
    }

    // One title, above the trophy when stacked, beside it otherwise.
    K4Paragraph {
        id: heroTitle
        objectName: "heroTitle"
        parent: hero.stacked ? stackedTitleSlot : sideTitleSlot
        width: parent.width
        text: hero.texts.secondTitleLine.length > 0
              ? hero.texts.title + "\n" + hero.texts.secondTitleLine : hero.texts.title
        font.pixelSize: ArenaTheme.titleSize
        font.weight: Font.ExtraBold
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
