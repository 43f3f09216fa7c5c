pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// "Мои результаты": the overview of every finished tournament, the rating in each scope, the filters and
// one card per result, newest first.
K4DetailScaffold {
    id: page
    objectName: "ratingHubPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: hub

    contentWidth: 920
    header: K4TitleBar {
        title: "Мои результаты"
        onBack: page.navigator.back()
        K4RoundIcon {
            objectName: "myLeaguesAction"
            iconName: "shield"
            accessibleName: "Мои лиги"
            onClicked: page.navigator.open("leagueCatalog", { session: page.session })
        }
        K4RoundIcon {
            objectName: "leaderboardAction"
            iconName: "emoji_events"
            accessibleName: "Таблица рейтинга"
            onClicked: page.navigator.open("ratingLeaderboard", { session: page.session })
        }
    }

    RatingHub {
        id: hub
        objectName: "ratingHub"
        session: page.session
    }

    K4State {
        anchors.fill: parent
        objectName: "ratingHubState"
        visible: hub.state !== RatingHub.Ready
        iconName: hub.state === RatingHub.Failed ? "cloud_off" : hub.state === RatingHub.Empty ? "history" : "radar"
        title: hub.state === RatingHub.Failed ? "История временно недоступна"
               : hub.state === RatingHub.Empty ? "История пока пуста" : "Загружаем результаты"
        message: hub.state === RatingHub.Failed ? "Попробуйте загрузить результаты ещё раз."
                 : hub.state === RatingHub.Empty ? "Завершите турнир — результат появится здесь" : ""
        hasAction: hub.state === RatingHub.Failed
        onAction: hub.load()
    }

    K4ListView {
        id: list
        objectName: "historyList"
        anchors.fill: parent
        visible: hub.state === RatingHub.Ready
        spacing: ArenaTheme.space6
        model: hub.history
        endSpace: true

        K4ListHead {
            view: list

            ColumnLayout {
                width: parent.width
                spacing: ArenaTheme.space6

                K4Card {
                    objectName: "historyOverview"
                    Layout.fillWidth: true
                    Layout.topMargin: ArenaTheme.space6
                    RowLayout {
                        width: parent.width
                        spacing: ArenaTheme.space6
                        Repeater {
                            model: [{ value: String(hub.tournamentCount), label: "Турниров" },
                                    { value: String(hub.winCount), label: "Побед" },
                                    { value: hub.scoreSum, label: "Очков" }]
                            delegate: ColumnLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: ArenaTheme.space1
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label + ": " + modelData.value
                                K4Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: parent.modelData.value
                                    font.pixelSize: ArenaTheme.headlineSize
                                    font.weight: Font.ExtraBold
                                    Accessible.ignored: true
                                }
                                K4Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: parent.modelData.label
                                    color: ArenaTheme.mutedTextLight
                                    font.pixelSize: ArenaTheme.smallBodySize
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
                Flow {
                    objectName: "ratingChips"
                    Layout.fillWidth: true
                    visible: chipRepeater.count > 0
                    spacing: ArenaTheme.space4
                    Repeater {
                        id: chipRepeater
                        model: hub.ratingChips
                        delegate: Rectangle {
                            id: chip
                            required property string text
                            implicitWidth: chipRow.implicitWidth + 2 * ArenaTheme.space6
                            implicitHeight: chipRow.implicitHeight + 2 * ArenaTheme.space3
                            radius: height / 2
                            color: ArenaTheme.panel
                            border.width: ArenaTheme.lineWidth
                            border.color: ArenaTheme.line
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: ArenaTheme.space2
                                K4Icon { name: "bolt"; size: ArenaTheme.smallIconSize; color: ArenaTheme.accent }
                                K4Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.text
                                    font.pixelSize: ArenaTheme.smallBodySize
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    spacing: ArenaTheme.space4
                    K4OutlinedButton {
                        objectName: "filterButton"
                        iconName: "filter_list"
                        text: hub.filterButtonText
                        onClicked: filterDialog.show()
                    }
                    K4LinkButton {
                        objectName: "resetFilters"
                        visible: hub.activeFilterCount > 0
                        text: "Сбросить"
                        onClicked: hub.resetFilters()
                    }
                }
                K4Text {
                    objectName: "filteredOut"
                    Layout.fillWidth: true
                    visible: hub.filteredOut
                    text: "По этим фильтрам игр нет. Измените условия или сбросьте фильтры."
                    color: ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.middleBodySize
                    wrapMode: Text.WordWrap
                }
            }
        }

        delegate: K4Card {
            id: card
            required property string title
            required property string place
            required property string scoreLine
            required property string ratingLine
            required property bool ratingApplied
            required property string resultRevisionId
            required property bool first

            width: list.width
            accent: first ? ArenaTheme.accent : ArenaTheme.line
            tappable: true
            Accessible.name: title + ", место " + place + ". " + scoreLine + ". " + ratingLine
            onTapped: page.navigator.open("historyDetail", { session: page.session,
                                                             resultRevisionId: card.resultRevisionId })
            ColumnLayout {
                width: parent.width
                spacing: ArenaTheme.space3
                RowLayout {
                    Layout.fillWidth: true
                    K4Text {
                        Layout.fillWidth: true
                        text: card.title
                        font.pixelSize: ArenaTheme.largeBodySize
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    K4Badge { label: card.place; Accessible.ignored: true }
                }
                K4Text {
                    text: card.scoreLine
                    color: ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.middleBodySize
                    Accessible.ignored: true
                }
                K4Text {
                    text: card.ratingLine
                    color: card.ratingApplied ? ArenaTheme.accent : ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.middleBodySize
                    font.weight: card.ratingApplied ? Font.Bold : Font.Normal
                    Accessible.ignored: true
                }
            }
        }
    }

    HistoryFilterDialog {
        id: filterDialog
        years: hub.years
        onApplied: (year, season, mode, league) => hub.applyFilters(year, season, mode, league)
        function show() {
            start(hub.year, hub.seasonId, hub.gameModeKey, hub.leagueCode)
            open()
        }
    }
}
