import QtQuick
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The league card of the profile screen; pressing it opens the league catalogue, and the card loads again
// when the catalogue is closed.
K4Card {
    id: card
    objectName: "leagueSummaryCard"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: summary

    implicitHeight: row.implicitHeight + 2 * padding
    tappable: true
    readonly property var spokenLines: [summary.name, summary.ratingLine, summary.hint, summary.nextLeagueLine,
                                        summary.globalPlaceLine]
    Accessible.name: spokenLines.filter(line => line.length > 0).join(". ")
    onTapped: summary.openCatalogue()

    K4LeagueSummary {
        id: summary
        objectName: "leagueSummary"
        session: card.session
        navigator: card.navigator
    }

    RowLayout {
        id: row
        width: parent.width
        spacing: ArenaTheme.space7

        LeaguePicture {
            size: summary.ageRegime ? 52 : 36
            asset: summary.badgeAsset
            name: summary.name
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space1
            K4Text {
                objectName: "leagueSummaryName"
                Layout.fillWidth: true
                text: summary.name
                font.pixelSize: ArenaTheme.leadSize
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                text: summary.ratingLine
                color: summary.ageRegime ? ArenaTheme.accent : ArenaTheme.text
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: summary.ageRegime ? Font.ExtraBold : Font.Normal
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: summary.hint
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.smallBodySize
                Accessible.ignored: true
            }
            K4Text {
                objectName: "nextLeagueLine"
                Layout.fillWidth: true
                visible: text.length > 0
                text: summary.nextLeagueLine
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.smallBodySize
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: summary.globalPlaceLine
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.smallBodySize
                Accessible.ignored: true
            }
        }
        K4Icon {
            name: "chevron_right"
            size: ArenaTheme.iconSize
            color: ArenaTheme.mutedText
        }
    }
}
