pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// The rating table: the tabs "Общий", "Лиги", "Сезоны", an optional state panel, the player's own position
// and the leaders, one row each. It scrolls as one list, so tables of any length stay light.
K4ListView {
    id: ranking

    // RankingRows.
    required property var rows
    property bool hasOwnEntry: false
    property string ownPlace
    property string ownTotal
    property string scopeKey: "GLOBAL"
    property url apiBaseUrl
    // The table is loading, or could not load: a state panel stands instead of it.
    property bool loading: false
    property bool failed: false
    // Whatever stands above the table (the section's league card), in a column: Layout.fillWidth fills it.
    property alias leading: leadingSlot.data
    readonly property bool panelShown: loading || failed

    signal scopeChosen(string key)
    signal retryRequested()

    objectName: "arenaRanking"
    model: rows
    endSpace: true
    readonly property real sideMargin: ArenaTheme.space10

    K4ListHead {
        view: ranking

        ColumnLayout {
            width: parent.width
            spacing: ArenaTheme.space6

            ColumnLayout {
                id: leadingSlot
                Layout.fillWidth: true
                Layout.leftMargin: ranking.sideMargin
                Layout.rightMargin: ranking.sideMargin
                visible: children.length > 0
                spacing: 0
            }
            K4Text {
                Layout.fillWidth: true
                Layout.leftMargin: ranking.sideMargin
                Layout.rightMargin: ranking.sideMargin
                text: "Сильные соперники. Твой следующий ориентир."
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.middleBodySize
                wrapMode: Text.WordWrap
            }
            UnderlineTabs {
                objectName: "rankingTabs"
                Layout.fillWidth: true
                Layout.leftMargin: ranking.sideMargin
                Layout.rightMargin: ranking.sideMargin
                choices: [{ key: "GLOBAL", label: "Общий" }, { key: "LEAGUE", label: "Лиги" },
                          { key: "SEASON", label: "Сезоны" }]
                selectedKey: ranking.scopeKey
                onChosen: key => ranking.scopeChosen(key)
            }
            FocusScope {
                Layout.fillWidth: true
                Layout.preferredHeight: ranking.panelShown || ranking.count === 0 ? 280 : 0
                visible: ranking.panelShown || ranking.count === 0

                Repeater {
                    model: ranking.loading ? 1 : 0
                    K4State { anchors.fill: parent; iconName: "leaderboard"; title: "Загружаем рейтинг" }
                }
                Repeater {
                    model: ranking.failed ? 1 : 0
                    K4State {
                        anchors.fill: parent
                        iconName: "cloud_off"
                        title: "Рейтинг временно недоступен"
                        message: "Проверьте подключение и попробуйте ещё раз."
                        hasAction: true
                        onAction: ranking.retryRequested()
                    }
                }
                Repeater {
                    model: ranking.panelShown ? 0 : 1
                    K4State {
                        anchors.fill: parent
                        iconName: "leaderboard"
                        title: "Рейтинг формируется"
                        message: "Результаты завершённых турниров появятся здесь."
                    }
                }
            }
            K4Card {
                objectName: "ownPosition"
                Layout.fillWidth: true
                Layout.leftMargin: ranking.sideMargin
                Layout.rightMargin: ranking.sideMargin
                visible: ranking.hasOwnEntry
                accent: ArenaTheme.accent
                Accessible.name: "Ваша позиция: " + ranking.ownPlace + " место, " + ranking.ownTotal + " очков"
                RowLayout {
                    width: parent.width
                    spacing: ArenaTheme.space6
                    K4Icon { name: "trending_up"; color: ArenaTheme.accent; size: ArenaTheme.iconSize }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space1
                        K4Text {
                            Layout.fillWidth: true
                            text: "Ваша позиция"
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.smallBodySize
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: ranking.ownPlace + " место"
                            font.pixelSize: ArenaTheme.sectionSize
                            font.weight: Font.ExtraBold
                        }
                    }
                    ColumnLayout {
                        spacing: ArenaTheme.space1
                        K4Text {
                            Layout.alignment: Qt.AlignRight
                            text: ranking.ownTotal
                            font.pixelSize: ArenaTheme.sectionSize
                            font.weight: Font.ExtraBold
                        }
                        K4Text {
                            Layout.alignment: Qt.AlignRight
                            text: "очков"
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.smallBodySize
                        }
                    }
                }
            }
            K4Section {
                Layout.leftMargin: ranking.sideMargin
                visible: ranking.count > 0 && !ranking.panelShown
                text: "Лидеры"
            }
        }
    }

    delegate: Rectangle {
        id: line
        required property int index
        required property string place
        required property string name
        required property string avatarKey
        required property string total
        required property bool own
        required property bool first

        x: ranking.sideMargin
        width: ranking.width - 2 * ranking.sideMargin
        height: visible ? content.implicitHeight : 0
        visible: !ranking.panelShown
        color: ArenaTheme.surface
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line

        RankingRow {
            id: content
            anchors.fill: parent
            place: line.place
            name: line.name
            avatarKey: line.avatarKey
            total: line.total
            own: line.own
            first: line.first
            apiBaseUrl: ranking.apiBaseUrl
        }
    }
}
