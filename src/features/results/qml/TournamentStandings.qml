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
        ComboBox {
            id: filterBox
            objectName: "standingsFilter"
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            implicitHeight: 44
            model: standings.filterOptions
            textRole: "label"
            valueRole: "value"
            currentIndex: standings.filterIndex
            Accessible.name: "Зачёт турнира: " + displayText
            onActivated: index => standings.setFilter(standings.filterOptions[index].value)

            background: Rectangle {
                radius: ArenaTheme.buttonRadius
                color: ArenaTheme.alpha(ArenaTheme.panel, 0.7)
                border.width: filterBox.activeFocus ? ArenaTheme.focusLineWidth : ArenaTheme.lineWidth
                border.color: filterBox.activeFocus ? ArenaTheme.accent : ArenaTheme.line
            }
            contentItem: K4Text {
                leftPadding: ArenaTheme.space7
                rightPadding: filterBox.indicator.width + ArenaTheme.space4
                text: filterBox.displayText
                color: ArenaTheme.text
                font.pixelSize: ArenaTheme.middleBodySize
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            indicator: K4Icon {
                x: filterBox.width - width - 12
                y: (filterBox.height - height) / 2
                name: "expand_more"
                size: ArenaTheme.iconSize
                color: ArenaTheme.mutedText
            }
            delegate: ItemDelegate {
                id: option
                required property var modelData
                required property int index
                width: filterBox.width
                highlighted: filterBox.highlightedIndex === index
                contentItem: K4Text {
                    text: option.modelData.label
                    color: filterBox.currentIndex === option.index ? ArenaTheme.accent : ArenaTheme.text
                    font.pixelSize: ArenaTheme.middleBodySize
                    font.weight: filterBox.currentIndex === option.index ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: option.highlighted ? ArenaTheme.alpha(ArenaTheme.accent, 0.10) : "transparent"
                }
            }
            popup: Popup {
                y: filterBox.height + 4
                width: filterBox.width
                implicitHeight: Math.min(contentItem.implicitHeight + 12, 360)
                padding: ArenaTheme.space3
                contentItem: ListView {
                    clip: true
                    implicitHeight: contentHeight
                    model: filterBox.popup.visible ? filterBox.delegateModel : null
                    currentIndex: filterBox.highlightedIndex
                    ScrollIndicator.vertical: ScrollIndicator {}
                }
                background: Rectangle {
                    radius: ArenaTheme.buttonRadius
                    color: ArenaTheme.dialog
                    border.width: ArenaTheme.lineWidth
                    border.color: ArenaTheme.line
                }
            }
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
