pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The screen "Рейтинг": a chip for every rating scope of the player and the table of the chosen one.
K4DetailScaffold {
    id: page
    objectName: "leaderboardPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: scopes

    contentWidth: 760
    header: K4TitleBar {
        title: "Рейтинг"
        onBack: page.navigator.back()
    }

    LeaderboardPageState {
        id: scopes
        objectName: "leaderboardPageState"
        session: page.session
    }

    K4State {
        anchors.fill: parent
        visible: scopes.summaryState !== LeaderboardPageState.Ready
        iconName: scopes.summaryState === LeaderboardPageState.Failed ? "cloud_off" : "radar"
        title: scopes.summaryState === LeaderboardPageState.Failed ? "Рейтинг временно недоступен"
                                                                  : "Загружаем доступные рейтинги"
        hasAction: scopes.summaryState === LeaderboardPageState.Failed
        onAction: scopes.loadSummary()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: ArenaTheme.space8
        visible: scopes.summaryState === LeaderboardPageState.Ready
        spacing: ArenaTheme.space6

        ListView {
            id: chips
            objectName: "scopeChips"
            Layout.fillWidth: true
            Layout.preferredHeight: ArenaTheme.controlHeight
            visible: count > 0
            orientation: ListView.Horizontal
            spacing: ArenaTheme.space4
            clip: true
            model: scopes.chips
            Accessible.role: Accessible.List
            Accessible.name: "Рейтинги"
            delegate: AbstractButton {
                id: chip
                required property int index
                required property string label
                required property bool selected

                objectName: "scopeChip_" + index
                height: ListView.view.height - ArenaTheme.space2
                implicitWidth: chipLabel.implicitWidth + 2 * ArenaTheme.space8
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                checkable: false
                text: label
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: chip.clicked()
                Keys.onReturnPressed: chip.clicked()
                Keys.onEnterPressed: chip.clicked()
                onClicked: scopes.choose(index)

                background: Rectangle {
                    radius: height / 2
                    color: chip.selected ? ArenaTheme.alpha(ArenaTheme.accent, 0.18)
                                         : chip.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.06) : "transparent"
                    border.width: chip.activeFocus ? 2 : ArenaTheme.lineWidth
                    border.color: chip.selected || chip.activeFocus ? ArenaTheme.accent : ArenaTheme.line
                }
                contentItem: K4Text {
                    id: chipLabel
                    text: chip.label
                    color: chip.selected ? ArenaTheme.accent : ArenaTheme.text
                    font.pixelSize: ArenaTheme.labelSize
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            K4State {
                objectName: "scopeTableState"
                anchors.fill: parent
                visible: scopes.tableState === LeaderboardPageState.TableLoading
                         || scopes.tableState === LeaderboardPageState.TableFailed
                         || scopes.tableState === LeaderboardPageState.TableEmpty
                iconName: scopes.tableState === LeaderboardPageState.TableFailed ? "cloud_off"
                        : scopes.tableState === LeaderboardPageState.TableEmpty ? "leaderboard" : "radar"
                title: scopes.tableState === LeaderboardPageState.TableFailed ? "Не удалось загрузить таблицу"
                     : scopes.tableState === LeaderboardPageState.TableEmpty ? "В этом рейтинге пока нет участников"
                                                                        : "Строим таблицу рейтинга"
                hasAction: scopes.tableState === LeaderboardPageState.TableFailed
                onAction: scopes.loadTable()
            }

            ListView {
                id: table
                objectName: "scopeTable"
                anchors.fill: parent
                visible: scopes.tableState === LeaderboardPageState.TableReady
                clip: true
                spacing: ArenaTheme.space4
                model: scopes.rows
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                Accessible.role: Accessible.List
                Accessible.name: "Таблица игроков"

                K4ListHead {
                    view: table

                    Column {
                        width: parent.width
                        visible: scopes.hasOwnPosition
                        height: visible ? implicitHeight : 0
                        spacing: ArenaTheme.space2
                        bottomPadding: ArenaTheme.space6
                        K4Text {
                            text: "Ваша позиция"
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.smallLabelSize
                            font.weight: Font.DemiBold
                        }
                        K4Text {
                            objectName: "ownPlace"
                            text: scopes.ownPlace
                            font.pixelSize: ArenaTheme.largeHeadingSize
                            font.weight: Font.ExtraBold
                        }
                        K4Text {
                            objectName: "ownTotal"
                            text: scopes.ownTotal
                            color: ArenaTheme.accent
                            font.pixelSize: ArenaTheme.bodySize
                            font.weight: Font.ExtraBold
                        }
                        K4Section {
                            width: parent.width
                            text: "Таблица игроков"
                        }
                    }
                }

                delegate: K4Card {
                    id: row
                    required property string place
                    required property string rawName
                    required property string total
                    required property string tournamentsPlayed

                    width: ListView.view.width
                    implicitHeight: rowLayout.implicitHeight + 2 * padding
                    padding: ArenaTheme.space6
                    Accessible.name: place + ". " + rawName + ", " + total

                    RowLayout {
                        id: rowLayout
                        width: parent.width
                        spacing: ArenaTheme.space7
                        K4Text {
                            Layout.preferredWidth: ArenaTheme.controlHeight
                            text: row.place
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.bodySize
                            font.weight: Font.ExtraBold
                            Accessible.ignored: true
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            K4Text {
                                Layout.fillWidth: true
                                text: row.rawName
                                font.pixelSize: ArenaTheme.bodySize
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                            K4Text {
                                visible: row.tournamentsPlayed.length > 0
                                text: row.tournamentsPlayed + " турниров"
                                color: ArenaTheme.mutedTextLight
                                font.pixelSize: ArenaTheme.smallBodySize
                                Accessible.ignored: true
                            }
                        }
                        K4Text {
                            text: row.total
                            font.pixelSize: ArenaTheme.bodySize
                            font.weight: Font.ExtraBold
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
