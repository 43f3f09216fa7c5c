import QtQuick
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The shell's "Рейтинг": the way into the leagues, then the leaderboard of the chosen scope.
K4Page {
    id: section

    required property SessionContext session
    required property Navigator navigator
    // Loads again each time the section is shown again: a game may have moved the table.
    property bool shown: true
    readonly property alias model: rating

    title: "Рейтинг"
    onShownChanged: if (shown) rating.load()

    K4Rating {
        id: rating
        objectName: "ratingSection"
        session: section.session
        onSeasonsRequested: section.navigator.open("seasonCatalog", { session: section.session })
    }

    ArenaRanking {
        anchors.fill: parent
        rows: rating.rows
        hasOwnEntry: rating.hasOwnEntry
        ownPlace: rating.ownPlace
        ownTotal: rating.ownTotal
        scopeKey: rating.scope
        apiBaseUrl: section.session.config.apiBaseUrl
        loading: rating.state === K4Rating.Loading
        failed: rating.state === K4Rating.Failed
        leading: K4Card {
            objectName: "myLeaguesCard"
            Layout.fillWidth: true
            accent: ArenaTheme.accent
            tappable: true
            Accessible.name: "Мои лиги. Моя лига и зачёты других лиг"
            onTapped: section.navigator.open("leagueCatalog", { session: section.session })
            RowLayout {
                width: parent.width
                spacing: ArenaTheme.space6
                K4Icon { name: "shield"; color: ArenaTheme.accent; size: ArenaTheme.iconSize }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: ArenaTheme.space1
                    K4Text {
                        text: "Мои лиги"
                        font.pixelSize: ArenaTheme.largeBodySize
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: "Моя лига и зачёты других лиг"
                        color: ArenaTheme.mutedTextLight
                        font.pixelSize: ArenaTheme.smallBodySize
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
                K4Icon { name: "chevron_right"; color: ArenaTheme.mutedTextLight; size: ArenaTheme.iconSize }
            }
        }
        onScopeChosen: key => rating.selectTab(key)
        onRetryRequested: rating.load()
    }
}
