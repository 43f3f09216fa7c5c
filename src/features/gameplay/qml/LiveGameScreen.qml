pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Results
import Velmarisa.Gameplay

// The live game: the current question with its timer and options, the reveal of each answer, the
// standings at the right, and the result once the tournament has ended. Draws the LiveGameSession. The
// standings and the result are made from their files when shown.
// Give it the session and the active game record (or only the tournament id). The caller may handle
// leaveRequested and resultFinished (and then clear closesOnLeave / closesOnFinish); otherwise the screen
// closes itself.
Item {
    id: screen
    objectName: "liveGameScreen"

    required property SessionContext session
    // The navigator the screen was opened on, where it closes itself unless told otherwise; none when the
    // screen stands elsewhere (in the shell's place).
    property Navigator navigator: null
    property var activeGame: ({})
    property string tournamentId: ""
    // Where the result is read when not from the game runtime (guest play).
    property GameResultLoader resultLoader: null
    property bool closesOnLeave: true
    property bool closesOnFinish: true
    readonly property alias model: liveGame
    readonly property bool compact: Window.width < 600 || Window.height < 760
    readonly property real sideWidth: Math.min(390, Math.min(width, 1340) * 0.34)
    readonly property bool standingsBeside: width >= 600

    signal leaveRequested()
    signal resultFinished()

    LiveGameSession {
        id: liveGame
        objectName: "liveGameSession"
        session: screen.session
        activeGame: screen.activeGame
        tournamentId: screen.tournamentId
        resultLoader: screen.resultLoader
        applicationState: Application.state
    }

    function close() {
        if (screen.navigator)
            screen.navigator.back()
    }
    function startLeaving() {
        leaveDialog.open()
    }

    focus: true
    Component.onCompleted: forceActiveFocus()
    StackView.onActivated: forceActiveFocus()
    Keys.onPressed: event => {
        if (liveGame.hasResult)
            return
        if (event.key === Qt.Key_Escape) {
            screen.startLeaving()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            liveGame.submit()
            event.accepted = true
        } else if (event.text.length === 1 && liveGame.chooseByKey(event.text)) {
            event.accepted = true
        }
    }

    LeaveGameDialog {
        id: leaveDialog
        objectName: "leaveDialog"
        parent: Overlay.overlay
        onConfirmed: {
            screen.leaveRequested()
            if (screen.closesOnLeave)
                screen.close()
        }
        onClosed: screen.forceActiveFocus()
    }

    K4PageLoader {
        id: resultView
        anchors.fill: parent
        active: liveGame.hasResult
        page: K4PageSource {
            url: Qt.resolvedUrl("../Results/ResultView.qml")
            properties: ({
                result: Qt.binding(() => liveGame.result),
                apiBaseUrl: screen.session.config.apiBaseUrl
            })
        }
        Connections {
            target: resultView.item
            function onFinished() {
                screen.resultFinished()
                if (screen.closesOnFinish && screen.navigator) {
                    screen.navigator.gameResultFinished()
                    screen.close()
                }
            }
        }
    }

    Item {
        id: game
        objectName: "gameView"
        visible: !liveGame.hasResult
        width: Math.min(parent.width, 1340)
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter

        readonly property int gap: screen.compact ? ArenaTheme.space5 : ArenaTheme.space8

        // Header: back, title, score and place.
        RowLayout {
            id: header
            x: game.gap
            width: parent.width - 2 * game.gap
            y: screen.compact ? 4 : 10
            spacing: ArenaTheme.space4
            K4RoundIcon {
                objectName: "gameBack"
                iconName: "arrow_back"
                accessibleName: "Выйти из экрана игры"
                onClicked: screen.startLeaving()
            }
            K4Text {
                objectName: "gameTitle"
                Layout.fillWidth: true
                text: liveGame.title
                color: ArenaTheme.text
                font.pixelSize: screen.compact ? ArenaTheme.sectionSize : ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Text {
                objectName: "gameScore"
                visible: text.length > 0
                text: liveGame.scoreText
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.ExtraBold
            }
            K4Text {
                objectName: "gamePlace"
                Layout.leftMargin: ArenaTheme.space3
                visible: text.length > 0
                text: liveGame.placeText
                color: ArenaTheme.warning
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.ExtraBold
            }
        }

        RowLayout {
            id: body
            anchors.top: header.bottom
            anchors.topMargin: screen.compact ? ArenaTheme.space2 : ArenaTheme.space4
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: game.gap
            anchors.rightMargin: game.gap
            anchors.bottomMargin: game.gap
            spacing: game.gap

            ColumnLayout {
                id: main
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: screen.compact ? ArenaTheme.space4 : ArenaTheme.space6

                // Question counter with the timer, and the progress bar.
                RowLayout {
                    Layout.fillWidth: true
                    visible: liveGame.hasProgressFraction || liveGame.hasAnswerSeconds
                    K4Text {
                        objectName: "questionCounter"
                        Layout.fillWidth: true
                        visible: liveGame.hasProgressFraction
                        text: liveGame.counterText
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.middleBodySize
                        font.weight: Font.Bold
                    }
                    Item { Layout.fillWidth: true; visible: !liveGame.hasProgressFraction }
                    TimerBadge {
                        objectName: "timerBadge"
                        visible: liveGame.hasAnswerSeconds
                        seconds: liveGame.answerSeconds
                        accessibleLabel: liveGame.timerAccessibleLabel
                    }
                }
                Rectangle {
                    objectName: "progressBar"
                    Layout.fillWidth: true
                    visible: liveGame.hasProgressFraction
                    implicitHeight: 4
                    radius: 2
                    color: ArenaTheme.line
                    Rectangle {
                        width: parent.width * liveGame.progressFraction
                        height: parent.height
                        radius: 2
                        color: ArenaTheme.accent
                    }
                }

                Flickable {
                    id: scroller
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: width
                    contentHeight: Math.max(height, area.implicitHeight)
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    ColumnLayout {
                        id: area
                        width: scroller.width
                        spacing: screen.compact ? ArenaTheme.space4 : ArenaTheme.space6

                        GamePackageProgressGrid {
                            objectName: "progressGrid"
                            Layout.fillWidth: true
                            model: liveGame.progressGrid
                            Binding { target: liveGame.progressGrid; property: "compact"; value: screen.compact }
                            Binding {
                                target: liveGame.progressGrid
                                property: "windowHeight"
                                value: screen.Window.height
                            }
                        }

                        ConnectionBanner {
                            objectName: "connectionBanner"
                            Layout.fillWidth: true
                            visible: liveGame.connectionLost && !liveGame.hasReveal
                            onRetry: liveGame.retryNow()
                        }

                        // The question, while no reveal is shown.
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: !liveGame.hasReveal
                            spacing: screen.compact ? ArenaTheme.space4 : ArenaTheme.space6

                            ColumnLayout {
                                Layout.fillWidth: true
                                visible: liveGame.topicLine.length > 0
                                spacing: ArenaTheme.space1
                                K4Text {
                                    objectName: "topicLine"
                                    Layout.fillWidth: true
                                    text: liveGame.topicLine
                                    color: ArenaTheme.accent
                                    font.pixelSize: ArenaTheme.middleBodySize
                                    font.weight: Font.Bold
                                    elide: Text.ElideRight
                                }
                                K4Text {
                                    objectName: "speedBonusLine"
                                    Layout.fillWidth: true
                                    visible: text.length > 0
                                    text: liveGame.speedBonusLine
                                    color: ArenaTheme.mutedText
                                    font.pixelSize: ArenaTheme.smallBodySize
                                }
                            }
                            K4Paragraph {
                                objectName: "stateUnavailable"
                                Layout.fillWidth: true
                                visible: liveGame.stateUnavailable
                                text: "Состояние временно недоступно"
                                color: ArenaTheme.warning
                                font.pixelSize: ArenaTheme.middleBodySize
                            }
                            RowLayout {
                                objectName: "notice"
                                Layout.fillWidth: true
                                visible: liveGame.notice.length > 0
                                spacing: ArenaTheme.space4
                                Accessible.role: Accessible.AlertMessage
                                Accessible.name: liveGame.notice
                                K4Icon {
                                    Layout.alignment: Qt.AlignTop
                                    name: "info"
                                    size: ArenaTheme.smallIconSize
                                    color: ArenaTheme.warning
                                }
                                K4Paragraph {
                                    objectName: "noticeText"
                                    Layout.fillWidth: true
                                    text: liveGame.notice
                                    font.pixelSize: ArenaTheme.middleBodySize
                                    Accessible.ignored: true
                                }
                            }
                            ConsecutiveCorrectBanner {
                                objectName: "consecutiveCorrectBanner"
                                Layout.fillWidth: true
                                visible: liveGame.consecutiveCorrectBanner
                            }
                            GameQuestionPicture {
                                Layout.fillWidth: true
                                Layout.maximumWidth: 640
                                Layout.alignment: Qt.AlignHCenter
                                Layout.preferredHeight: width * 17 / 32
                                visible: String(liveGame.pictureUrl).length > 0
                                source: liveGame.pictureUrl
                                token: liveGame.pictureToken
                                session: screen.session
                            }
                            Flow {
                                Layout.fillWidth: true
                                visible: chipRepeater.count > 0
                                spacing: ArenaTheme.space4
                                Repeater {
                                    id: chipRepeater
                                    model: liveGame.mediaChips
                                    Rectangle {
                                        id: mediaChip
                                        required property string icon
                                        required property string label
                                        implicitWidth: chip.implicitWidth + 24
                                        implicitHeight: 32
                                        radius: 16
                                        color: ArenaTheme.panel
                                        border.width: ArenaTheme.lineWidth
                                        border.color: ArenaTheme.line
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: label
                                        Row {
                                            id: chip
                                            anchors.centerIn: parent
                                            spacing: ArenaTheme.space3
                                            K4Icon {
                                                name: mediaChip.icon
                                                size: 18
                                                color: ArenaTheme.accent
                                            }
                                            K4Text {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: mediaChip.label
                                                color: ArenaTheme.text
                                                font.pixelSize: ArenaTheme.smallBodySize
                                            }
                                        }
                                    }
                                }
                            }
                            K4Text {
                                objectName: "questionText"
                                Layout.fillWidth: true
                                text: liveGame.questionText
                                color: ArenaTheme.text
                                font.pixelSize: screen.compact ? ArenaTheme.sectionSize : ArenaTheme.headlineSize
                                font.weight: Font.ExtraBold
                                wrapMode: Text.WordWrap
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: screen.compact ? ArenaTheme.space3 : ArenaTheme.space5
                                Repeater {
                                    objectName: "options"
                                    model: liveGame.options
                                    AnswerButton {
                                        id: option
                                        objectName: "option" + option.letter
                                        width: parent.width
                                        compact: screen.compact
                                        enabled: liveGame.optionsEnabled
                                        onClicked: liveGame.select(option.optionKey)
                                    }
                                }
                            }
                            K4Text {
                                objectName: "timeUp"
                                Layout.fillWidth: true
                                visible: liveGame.timeUp
                                text: "Время вышло"
                                color: ArenaTheme.error
                                font.pixelSize: ArenaTheme.bodySize
                                font.weight: Font.ExtraBold
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }

                        RevealCard {
                            objectName: "revealCard"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: ArenaTheme.space6
                            Layout.preferredWidth: Math.min(460, area.width)
                            visible: liveGame.hasReveal
                            outcome: liveGame.revealOutcome
                            title: liveGame.revealTitle
                            pointsLine: liveGame.revealPointsLine
                            correctLine: liveGame.revealCorrectLine
                            selectedLine: liveGame.revealSelectedLine
                            noAnswerLine: liveGame.revealNoAnswerLine
                        }

                        // Narrow windows show the standings under the question, scrolled with it.
                        K4PageLoader {
                            Layout.fillWidth: true
                            Layout.topMargin: ArenaTheme.space2
                            active: !screen.standingsBeside
                            visible: active
                            page: standings
                        }
                    }
                }

                K4Action {
                    objectName: "mainAction"
                    Layout.fillWidth: true
                    label: liveGame.mainActionLabel
                    iconName: liveGame.mainActionLocked ? "lock" : "flash_on"
                    energetic: true
                    enabled: liveGame.mainActionEnabled
                    onClicked: liveGame.submit()
                }

            }

            K4PageLoader {
                Layout.preferredWidth: screen.sideWidth
                Layout.fillHeight: true
                active: screen.standingsBeside
                visible: active
                page: standings
            }
        }
    }

    // One standings panel, in the slot that suits the width; beside the game it takes the full height.
    K4PageSource {
        id: standings
        url: Qt.resolvedUrl("../Results/GameLiveStandings.qml")
        properties: ({
            objectName: "standingsPanel",
            rows: Qt.binding(() => liveGame.standings),
            ownPlace: Qt.binding(() => liveGame.ownPlace),
            compact: Qt.binding(() => screen.compact),
            leagueBlocks: Qt.binding(() => liveGame.leagueStandings),
            participantCount: Qt.binding(() => liveGame.participantCount),
            fill: Qt.binding(() => screen.standingsBeside)
        })
    }
}
