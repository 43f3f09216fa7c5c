pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Results

// The live standings beside a running game: league chips, the header with the player's place, and the
// rows. In fill mode the list takes the panel's remaining height, its rows striped, its scroll bar shown.
Rectangle {
    id: panel

    property var rows: []
    property var ownPlace: null
    property bool compact: false
    property var leagueBlocks: []
    property var participantCount: null
    property bool fill: false
    // The window's text scale; fill-mode rows and their text grow with it.
    property real textScale: ArenaTheme.textScale

    readonly property alias standingsState: standings

    // Shows a league (the empty code: all leagues) from the top of its list.
    function showLeague(code) {
        standings.selectLeague(code)
        rowList.positionViewAtBeginning()
    }

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 2 * column.anchors.margins
    radius: ArenaTheme.cardRadius
    color: ArenaTheme.surface
    border.width: ArenaTheme.lineWidth
    border.color: ArenaTheme.line
    Accessible.role: Accessible.Grouping
    Accessible.name: standings.header

    GameLiveStandingsState {
        id: standings
        rows: panel.rows
        ownPlace: panel.ownPlace
        leagueBlocks: panel.leagueBlocks
        participantCount: panel.participantCount
        compact: panel.compact
        fill: panel.fill
        textScale: panel.textScale
        windowHeight: panel.Window.height > 0 ? panel.Window.height : 1000
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: panel.compact ? ArenaTheme.space5 : ArenaTheme.space7
        spacing: panel.compact ? ArenaTheme.space3 : ArenaTheme.space5

        ListView {
            id: chips
            objectName: "leagueChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            visible: standings.chips.length > 0
            orientation: ListView.Horizontal
            spacing: ArenaTheme.space3
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: standings.chips
            delegate: AbstractButton {
                id: chip
                required property var modelData
                objectName: "leagueChip-" + (modelData.code.length > 0 ? modelData.code : "all")
                implicitHeight: 30
                implicitWidth: chipLabel.implicitWidth + 22
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.label
                Accessible.role: Accessible.Button
                Accessible.checked: modelData.selected
                Accessible.onPressAction: chip.clicked()
                onClicked: panel.showLeague(modelData.code)
                background: Rectangle {
                    radius: 15
                    color: chip.modelData.selected ? ArenaTheme.alpha(ArenaTheme.accent, 0.18) : ArenaTheme.panel
                    border.width: chip.activeFocus ? 2 : 1
                    border.color: chip.modelData.selected ? ArenaTheme.accent : ArenaTheme.line
                }
                contentItem: K4Text {
                    id: chipLabel
                    text: chip.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: ArenaTheme.smallLabelSize
                    font.weight: chip.modelData.selected ? Font.Bold : Font.Normal
                    color: chip.modelData.selected ? ArenaTheme.accent : ArenaTheme.text
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space4
            K4Text {
                objectName: "standingsHeader"
                Layout.fillWidth: true
                text: standings.header
                elide: Text.ElideRight
                color: ArenaTheme.text
                font.pixelSize: panel.compact ? ArenaTheme.smallBodySize : ArenaTheme.middleBodySize
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Text {
                objectName: "standingsOwnPlace"
                text: standings.ownPlaceText
                color: ArenaTheme.accent
                font.pixelSize: panel.compact ? ArenaTheme.smallLabelSize : ArenaTheme.smallBodySize
                font.weight: Font.Bold
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: panel.fill
            Layout.preferredHeight: panel.fill ? -1 : standings.listHeight
            Layout.minimumHeight: standings.rowHeight

            ListView {
                id: rowList
                objectName: "standingsList"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: standings.shownRows
                ScrollBar.vertical: ScrollBar {
                    policy: panel.fill ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string placeText
                    required property bool crown
                    required property string name
                    required property string score
                    required property bool isSelf
                    required property string accessibleText

                    width: ListView.view.width - (panel.fill ? 10 : 0)
                    height: standings.rowHeight
                    radius: 6
                    color: isSelf ? ArenaTheme.alpha(ArenaTheme.accent, 0.14)
                                  : panel.fill && index % 2 === 1 ? ArenaTheme.alpha(ArenaTheme.text, 0.04)
                                                                   : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: accessibleText

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: ArenaTheme.space3
                        anchors.rightMargin: ArenaTheme.space3
                        spacing: ArenaTheme.space3
                        K4Text {
                            objectName: "rowPlace"
                            Layout.preferredWidth: 26 * standings.rowTextScale
                            text: row.placeText
                            color: ArenaTheme.mutedText
                            font.pixelSize: ArenaTheme.smallLabelSize * standings.rowTextScale
                            horizontalAlignment: Text.AlignRight
                            Accessible.ignored: true
                        }
                        StandingsCrown {
                            visible: row.crown
                            size: 12 * standings.rowTextScale
                        }
                        K4Text {
                            id: nameText
                            objectName: "rowName"
                            Layout.fillWidth: true
                            text: row.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: row.isSelf ? ArenaTheme.accent : ArenaTheme.text
                            font.pixelSize: ArenaTheme.smallBodySize * standings.rowTextScale
                            font.weight: row.isSelf ? Font.Bold : Font.Normal
                            Accessible.ignored: true
                            HoverHandler { id: nameHover }
                            ToolTip.visible: nameHover.hovered
                            ToolTip.text: row.name
                            ToolTip.delay: 600
                        }
                        K4Text {
                            objectName: "rowScore"
                            text: row.score
                            color: ArenaTheme.text
                            font.pixelSize: ArenaTheme.smallBodySize * standings.rowTextScale
                            font.weight: Font.Bold
                            Accessible.ignored: true
                        }
                    }
                }
            }
            K4Text {
                anchors.centerIn: parent
                visible: rowList.count === 0
                text: "Ожидаем участников"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
            }
        }
    }
}
