pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Results

// The final standings: the "Зачёт турнира" drop-down when the rows name leagues, the participant count and
// one card per row. Not scrollable, it is as high as its cards (for a page that scrolls); scrollable, the
// cards scroll in the height it is given.
ColumnLayout {
    id: root

    property var rows: []
    // The service's address, for uploaded avatar photos.
    property url apiBaseUrl
    property bool scrollable: false

    readonly property alias standingsState: standings

    spacing: ArenaTheme.space5

    TournamentStandingsState {
        id: standings
        rows: root.rows
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: ArenaTheme.space3
        visible: standings.filterOptions.length > 0

        K4Text {
            text: "Зачёт турнира"
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallLabelSize
            font.weight: Font.Bold
        }
        K4ComboBox {
            id: filterBox
            objectName: "standingsFilter"
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            model: standings.filterOptions
            textRole: "label"
            valueRole: "value"
            currentIndex: standings.filterIndex
            Accessible.name: "Зачёт турнира: " + displayText
            onActivated: index => standings.setFilter(standings.filterOptions[index].value)
        }
    }

    K4Text {
        objectName: "standingsCount"
        text: standings.countText
        color: ArenaTheme.mutedText
        font.pixelSize: ArenaTheme.smallBodySize
    }
    K4Paragraph {
        objectName: "standingsNote"
        Layout.fillWidth: true
        visible: standings.note.length > 0
        text: standings.note
        color: ArenaTheme.warning
        font.pixelSize: ArenaTheme.smallBodySize
    }

    ListView {
        id: cardList
        objectName: "standingsCards"
        Layout.fillWidth: true
        Layout.fillHeight: root.scrollable
        Layout.preferredHeight: root.scrollable ? -1 : contentHeight
        interactive: root.scrollable
        clip: root.scrollable
        spacing: ArenaTheme.space4
        boundsBehavior: Flickable.StopAtBounds
        model: standings.cards
        ScrollBar.vertical: ScrollBar { policy: root.scrollable ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        delegate: Rectangle {
            id: card
            required property var modelData
            width: ListView.view.width - (root.scrollable ? 12 : 0)
            implicitHeight: Math.max(64, details.implicitHeight + 20)
            radius: 18
            color: ArenaTheme.surface
            border.width: modelData.own ? 2 : ArenaTheme.lineWidth
            border.color: modelData.own ? ArenaTheme.accent : ArenaTheme.line
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.placeText + " место, " + modelData.name
                             + (modelData.leagueName.length > 0 ? ", " + modelData.leagueName : "")
                             + ", " + modelData.score + " очков"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: ArenaTheme.space6
                anchors.rightMargin: ArenaTheme.space8
                spacing: ArenaTheme.space6

                VelmarisaHexagon {
                    size: 44
                    colour: ArenaTheme.accent
                    K4Text {
                        anchors.fill: parent
                        text: card.modelData.placeText
                        color: ArenaTheme.text
                        font.pixelSize: ArenaTheme.smallBodySize
                        font.weight: Font.ExtraBold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                K4PlayerAvatar {
                    size: 36
                    seed: card.modelData.seed
                    avatarKey: card.modelData.avatarKey
                    apiBaseUrl: root.apiBaseUrl
                }
                ColumnLayout {
                    id: details
                    Layout.fillWidth: true
                    spacing: ArenaTheme.space1
                    K4Text {
                        Layout.fillWidth: true
                        text: card.modelData.name
                        color: card.modelData.own ? ArenaTheme.accent : ArenaTheme.text
                        font.pixelSize: ArenaTheme.middleBodySize
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    K4Text {
                        Layout.fillWidth: true
                        visible: card.modelData.leagueName.length > 0
                        text: card.modelData.leagueName
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.smallLabelSize
                        elide: Text.ElideRight
                    }
                }
                K4Text {
                    text: card.modelData.score
                    color: ArenaTheme.text
                    font.pixelSize: ArenaTheme.largeBodySize
                    font.weight: Font.ExtraBold
                }
            }
        }
    }
}
