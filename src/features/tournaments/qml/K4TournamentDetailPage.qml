pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Tournaments

// One tournament with the action that fits the player. Push it with the session and the tournament id;
// it replaces itself by the lobby after enrolment.
K4DetailScaffold {
    id: page
    objectName: "tournamentDetailPage"

    required property SessionContext session
    required property Navigator navigator
    required property string tournamentId
    readonly property alias model: detail
    // Below the desktop breakpoint the hero and the facts stand in one column.
    readonly property bool compact: width < ArenaTheme.desktopBreakpoint
    readonly property bool tight: Window.width <= 340 && Window.height < 700
    readonly property int gap: tight ? ArenaTheme.space5 : ArenaTheme.space8

    contentWidth: 920
    header: K4TitleBar {
        title: "Турнир"
        onBack: page.navigator.back()
        K4FavoriteButton {
            favorites: detail.favorites
            tournamentId: page.tournamentId
        }
    }

    K4TournamentDetail {
        id: detail
        objectName: "tournamentDetail"
        session: page.session
        tournamentId: page.tournamentId
        applicationActive: Application.state === Qt.ApplicationActive
        onLobbyRequested: page.navigator.replace("tournamentLobby", { session: page.session,
                                                                       tournamentId: page.tournamentId })
        onGameRequested: activeGame => page.navigator.replace("liveGame", { session: page.session,
                                                                            activeGame: activeGame })
        onResultRequested: resultRevisionId => page.navigator.open("historyDetail", {
            session: page.session, resultRevisionId: resultRevisionId })
        onProfileEditingRequested: (publicProfile, privateAccount) => page.openAndReload("profileEdit", {
            session: page.session, publicProfile: publicProfile, privateAccount: privateAccount })
        onIdentityConfirmationRequested: page.openAndReload("tournamentIdentity", { session: page.session })
    }

    // Pages that may change what the detail shows: it loads again when the player is back.
    property bool reloadWhenBack: false
    function openAndReload(route, properties) {
        page.reloadWhenBack = page.navigator.open(route, properties)
    }
    StackView.onActivated: {
        if (page.reloadWhenBack) {
            page.reloadWhenBack = false
            detail.load()
        }
    }

    K4State {
        anchors.fill: parent
        visible: detail.loadState !== K4TournamentDetail.Ready
        objectName: "tournamentDetailState"
        iconName: detail.loadState === K4TournamentDetail.Failed ? "error_outline" : "hourglass_top"
        title: detail.loadState === K4TournamentDetail.Failed ? "Не удалось открыть турнир" : "Загружаем турнир"
        message: detail.loadState === K4TournamentDetail.Failed
                 ? "Турнир может быть недоступен. Попробуйте ещё раз или вернитесь в каталог." : ""
        hasAction: detail.loadState === K4TournamentDetail.Failed
        onAction: detail.load()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: detail.loadState === K4TournamentDetail.Ready
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * page.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        GridLayout {
            id: body
            x: page.gap
            y: page.gap
            width: scroller.width - 2 * page.gap
            columns: page.compact ? 1 : 2
            columnSpacing: 20
            rowSpacing: page.gap

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: page.gap

                K4Badge {
                    objectName: "statusBadge"
                    iconName: "flag"
                    label: detail.statusLabel
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: page.gap
                    Image {
                        objectName: "trophy"
                        source: "qrc:/" + detail.trophyAsset
                        Layout.preferredWidth: page.tight ? 60 : 80
                        Layout.preferredHeight: page.tight ? 48 : Window.height >= 700 ? 96 : 64
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    K4Text {
                        objectName: "tournamentTitle"
                        Layout.fillWidth: true
                        text: detail.title
                        color: ArenaTheme.text
                        font.pixelSize: page.tight ? ArenaTheme.titleSize : ArenaTheme.headlineSize
                        font.weight: Font.ExtraBold
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                K4LinkButton {
                    objectName: "descriptionButton"
                    visible: detail.description.length > 0
                    text: "Описание турнира"
                    iconName: "description"
                    onClicked: descriptionDialog.open()
                }
                Item {
                    id: compactFactsSlot
                    Layout.fillWidth: true
                    implicitWidth: page.compact ? factsCard.implicitWidth : 0
                    implicitHeight: page.compact ? factsCard.implicitHeight : 0
                    visible: page.compact
                }
                K4LinkButton {
                    objectName: "rulesButton"
                    text: "Правила турнира"
                    iconName: "menu_book"
                    onClicked: page.navigator.open("tournamentRules", { tournament: detail.tournament })
                }
                K4Action {
                    id: mainAction
                    objectName: "detailAction"
                    Layout.fillWidth: true
                    label: detail.actionLabel
                    enabled: detail.actionEnabled
                    energetic: detail.actionEnergetic
                    large: detail.actionLarge
                    iconName: detail.actionKind === K4TournamentDetail.ReturnToGame ? "play_arrow" : ""
                    onClicked: detail.runAction()
                }
                K4OutlinedButton {
                    objectName: "spectatorButton"
                    Layout.fillWidth: true
                    visible: detail.spectatorEnabled
                    text: "Смотреть турнир"
                    iconName: "visibility"
                    onClicked: page.navigator.open("spectator", { session: page.session,
                                                                  tournamentId: page.tournamentId })
                }
                K4Paragraph {
                    objectName: "eligibilityMessage"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: detail.eligibilityMessage
                    color: ArenaTheme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                }
                K4Paragraph {
                    objectName: "detailNotice"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: detail.notice
                    color: ArenaTheme.error
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            Item {
                id: wideFactsSlot
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                implicitWidth: !page.compact ? factsCard.implicitWidth : 0
                implicitHeight: !page.compact ? factsCard.implicitHeight : 0
                visible: !page.compact
            }
        }
    }

    // One card, shown in the column that suits the width.
    K4Card {
        id: factsCard
        objectName: "factsCard"
        parent: page.compact ? compactFactsSlot : wideFactsSlot
        width: parent.width
        implicitHeight: facts.implicitHeight + 2 * padding
        padding: page.tight ? ArenaTheme.space6 : ArenaTheme.space9

        ColumnLayout {
            id: facts
            width: parent.width
            spacing: page.gap

            // Positioners, not layouts: Qt 6.4 layouts can keep using delegates that a Repeater has
            // already deleted.
            Grid {
                id: upperFacts
                Layout.fillWidth: true
                columns: 2
                columnSpacing: page.gap
                rowSpacing: page.gap
                Repeater {
                    model: detail.upperFacts
                    K4DetailMetric {
                        required property string factIcon
                        required property string factCaption
                        required property string factValue
                        width: (upperFacts.width - upperFacts.columnSpacing) / 2
                        iconName: factIcon
                        label: factCaption
                        value: factValue
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: ArenaTheme.lineWidth
                color: ArenaTheme.line
            }
            Grid {
                id: lowerFacts
                Layout.fillWidth: true
                columns: 2
                columnSpacing: page.gap
                Repeater {
                    model: detail.lowerFacts
                    K4DetailMetric {
                        required property string factIcon
                        required property string factCaption
                        required property string factValue
                        width: (lowerFacts.width - lowerFacts.columnSpacing) / 2
                        iconName: factIcon
                        label: factCaption
                        value: factValue
                    }
                }
            }
            ProgressBar {
                objectName: "seatsProgress"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: detail.seatsRatio
                Accessible.name: "Занято мест"
                background: Rectangle {
                    implicitHeight: 6
                    radius: 3
                    color: ArenaTheme.panel
                }
                contentItem: Item {
                    implicitHeight: 6
                    Rectangle {
                        width: parent.width * detail.seatsRatio
                        height: parent.height
                        radius: 3
                        color: ArenaTheme.accent
                    }
                }
            }
        }
    }

    K4Dialog {
        id: descriptionDialog
        objectName: "descriptionDialog"
        maximumWidth: 520
        height: Math.min(dialogColumn.implicitHeight + 48, page.height - 32)
        ColumnLayout {
            id: dialogColumn
            anchors.fill: parent
            spacing: ArenaTheme.space8
            K4Text {
                text: "О турнире"
                color: ArenaTheme.text
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: descriptionText.implicitHeight
                contentHeight: descriptionText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                K4Paragraph {
                    id: descriptionText
                    width: parent.width
                    text: detail.description
                }
            }
            K4Action {
                Layout.alignment: Qt.AlignRight
                label: "Понятно"
                onClicked: descriptionDialog.close()
            }
        }
    }
}
