pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Tournaments

// The tournaments section: tabs, search, refresh and filter buttons, and the catalogue cards or a state.
K4Page {
    id: section

    required property SessionContext session
    // The root navigator: the detail and the favourites open above the shell.
    property Navigator navigator: null
    property bool shown: false
    readonly property alias model: catalogue

    title: "Турниры"
    objectName: "tournamentsSection"

    K4TournamentsState {
        id: catalogue
        objectName: "catalogueModel"
        session: section.session
        shown: section.shown
        applicationActive: Application.state === Qt.ApplicationActive
        onFiltersSheetRequested: (choices, filters) => sheet.show(choices, filters)
        onTournamentOpened: id => section.openDetail(id)
    }

    // Opens a page above the shell; the catalogue refreshes once the player is back on the first page (a
    // tournament may have been joined or marked meanwhile).
    property bool awaitingReturn: false
    function openAbove(route, properties) {
        if (section.navigator && section.navigator.open(route, properties))
            section.awaitingReturn = true
    }
    function openDetail(id) {
        section.openAbove("tournamentDetail", { session: section.session, tournamentId: id })
    }

    Connections {
        target: section.navigator
        function onDepthChanged() {
            if (section.awaitingReturn && section.navigator.depth === 1) {
                section.awaitingReturn = false
                catalogue.returnFromDetail()
            }
        }
    }

    actions: [
        K4RoundIcon {
            objectName: "favoritesButton"
            iconName: "favorite_border"
            accessibleName: "Избранные турниры"
            onClicked: section.openAbove("favorites", { session: section.session })
        },
        K4RoundIcon {
            objectName: "refreshButton"
            iconName: "refresh"
            accessibleName: "Обновить"
            onClicked: catalogue.refresh()
        },
        K4RoundIcon {
            objectName: "filterButton"
            iconName: catalogue.filters.active ? "filter_alt" : "tune"
            colour: catalogue.filters.active ? ArenaTheme.accent : ArenaTheme.text
            accessibleName: "Фильтры"
            onClicked: catalogue.openFilters()
        }
    ]

    // Each tab keeps its own scroll position.
    property var scrollPositions: ({})

    ColumnLayout {
        anchors.fill: parent
        spacing: ArenaTheme.space5

        TabBar {
            id: tabs
            objectName: "catalogueTabs"
            Layout.fillWidth: true
            Layout.leftMargin: ArenaTheme.space8
            Layout.rightMargin: ArenaTheme.space8
            currentIndex: catalogue.tab
            background: Rectangle { color: "transparent" }
            Repeater {
                model: catalogue.tabLabels
                TabButton {
                    id: tabButton
                    required property string modelData
                    required property int index
                    objectName: "tab" + index
                    text: modelData
                    // A control named only by its text is unnamed to a screen reader started after it was made.
                    Accessible.name: text
                    onClicked: {
                        section.scrollPositions["tournament-catalog-" + catalogue.tab] = list.contentY
                        catalogue.tab = index
                    }
                    contentItem: K4Paragraph {
                        text: tabButton.text
                        horizontalAlignment: Text.AlignHCenter
                        font.weight: tabButton.checked ? Font.ExtraBold : Font.Normal
                        color: tabButton.checked ? ArenaTheme.accent : ArenaTheme.mutedText
                    }
                    background: Rectangle {
                        color: "transparent"
                        Rectangle {
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            height: 3
                            radius: 2
                            color: tabButton.checked ? ArenaTheme.accent : ArenaTheme.line
                        }
                    }
                }
            }
        }

        TextField {
            id: search
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.leftMargin: ArenaTheme.space8
            Layout.rightMargin: ArenaTheme.space8
            placeholderText: "Найти турнир"
            // Named by its placeholder, which a screen reader does not read on its own.
            Accessible.name: placeholderText
            leftPadding: ArenaTheme.leadingIconInset
            color: ArenaTheme.text
            placeholderTextColor: ArenaTheme.mutedText
            font.family: ArenaTheme.fontFamily
            font.pixelSize: ArenaTheme.bodySize
            text: catalogue.searchText
            onTextEdited: catalogue.searchText = text
            background: Rectangle {
                implicitHeight: ArenaTheme.controlHeight
                radius: ArenaTheme.buttonRadius
                color: ArenaTheme.panel
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? ArenaTheme.accent : ArenaTheme.line
                K4Icon {
                    name: "search"
                    size: ArenaTheme.iconSize
                    color: ArenaTheme.mutedText
                    anchors { left: parent.left; leftMargin: ArenaTheme.space7; verticalCenter: parent.verticalCenter }
                }
            }
        }

        Button {
            objectName: "resetSearchAndFilters"
            visible: catalogue.narrowed
            Layout.leftMargin: ArenaTheme.space6
            flat: true
            text: "Сбросить поиск и фильтры"
            Accessible.name: text
            font.family: ArenaTheme.fontFamily
            palette.buttonText: ArenaTheme.accent
            onClicked: catalogue.resetSearchAndFilters()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "catalogueList"
                anchors.fill: parent
                anchors.leftMargin: ArenaTheme.space8
                anchors.rightMargin: ArenaTheme.space8
                visible: catalogue.body === K4TournamentsState.Listed
                model: catalogue.cards
                spacing: ArenaTheme.space6
                clip: true
                bottomMargin: ArenaTheme.space8
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: K4TournamentCard {
                    width: ListView.view.width
                    favorites: catalogue.favorites
                    onOpened: catalogue.openTournament(tournamentId)
                }
                Connections {
                    target: catalogue
                    function onTabChanged() {
                        const saved = section.scrollPositions["tournament-catalog-" + catalogue.tab]
                        Qt.callLater(() => { list.contentY = saved === undefined ? list.originY : saved })
                    }
                }
            }

            K4State {
                objectName: "catalogueState"
                anchors.fill: parent
                visible: catalogue.body !== K4TournamentsState.Listed
                title: catalogue.stateTitle
                message: catalogue.stateMessage
                iconName: catalogue.body === K4TournamentsState.Failed ? "cloud_off" : "hourglass_top"
                imageSource: catalogue.body === K4TournamentsState.Empty
                             ? "qrc:/assets/production_visuals/v4/empty_arena_orvel.png" : ""
                hasAction: catalogue.body === K4TournamentsState.Failed
                onAction: catalogue.retry()
            }
        }
    }

    // The passing notice ("Не удалось загрузить лиги…").
    Rectangle {
        objectName: "catalogueNotice"
        visible: catalogue.notice.length > 0
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: ArenaTheme.space12 }
        width: Math.min(parent.width - 32, noticeText.implicitWidth + 40)
        height: noticeText.implicitHeight + 24
        radius: ArenaTheme.buttonRadius
        color: ArenaTheme.panel
        border.color: ArenaTheme.error
        K4Paragraph { id: noticeText; anchors.centerIn: parent; text: catalogue.notice; width: Math.min(implicitWidth, parent.width - 40) }
    }

    K4FilterSheet {
        id: sheet
        onAccepted: (period, league, format, availableOnly, minQuestions, maxQuestions) =>
            catalogue.setFilters(period, league, format, availableOnly, minQuestions, maxQuestions)
    }
}
