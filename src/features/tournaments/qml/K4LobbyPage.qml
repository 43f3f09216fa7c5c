pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Tournaments

// The lobby of an enrolled player: the countdown to the start, who is there, the facts, the rules and a way
// out. It replaces itself by the game as soon as the game has started.
K4DetailScaffold {
    id: page
    objectName: "tournamentLobbyPage"

    required property SessionContext session
    required property Navigator navigator
    required property string tournamentId
    readonly property alias model: lobby
    readonly property bool tall: Window.height >= 700
    readonly property bool tight: Window.width <= 340 && Window.height < 700
    readonly property int gap: tight ? ArenaTheme.space5 : ArenaTheme.space8

    contentWidth: 920
    header: K4TitleBar {
        title: "Турнир"
        onBack: page.navigator.back()
    }

    K4Lobby {
        id: lobby
        objectName: "lobby"
        session: page.session
        tournamentId: page.tournamentId
        onGameFound: activeGame => page.navigator.replace("liveGame", { session: page.session,
                                                                        activeGame: activeGame })
        onLeft: page.navigator.back()
    }

    K4State {
        anchors.fill: parent
        visible: !lobby.ready
        objectName: "lobbyConnecting"
        iconName: "wifi_tethering"
        title: "Подключаемся к турниру"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: lobby.ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * page.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            // centred below
            y: page.gap
            width: Math.min(560, scroller.width - 2 * page.gap)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: page.gap

            K4Text {
                objectName: "lobbyTitle"
                Layout.fillWidth: true
                text: lobby.title
                color: ArenaTheme.text
                font.pixelSize: page.tight ? ArenaTheme.titleSize : ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph {
                objectName: "lobbyStart"
                Layout.fillWidth: true
                text: lobby.startLine
                color: ArenaTheme.mutedText
                horizontalAlignment: Text.AlignHCenter
            }
            K4LobbyCountdown {
                objectName: "lobbyCountdown"
                Layout.alignment: Qt.AlignHCenter
                size: page.tall ? 224 : 152
                largeText: Window.height >= 760
                timeText: lobby.countdownText
                accessibleLabel: lobby.countdownLabel
                participantCount: lobby.participantCount
                capacity: lobby.capacityText
            }
            K4LobbyParticipants {
                objectName: "lobbyParticipants"
                Layout.fillWidth: true
                participants: lobby.participants
                apiBaseUrl: page.session.config.apiBaseUrl
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: page.gap / 2
                Repeater {
                    model: [
                        { value: lobby.questionCountText, caption: "вопросов" },
                        { value: lobby.durationText, caption: "минут" },
                        { value: lobby.modeText, caption: "формат игры" }
                    ]
                    K4Card {
                        id: factCard
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        padding: page.tight ? ArenaTheme.space4 : ArenaTheme.space6
                        implicitHeight: fact.implicitHeight + 2 * padding
                        Column {
                            id: fact
                            width: parent.width
                            spacing: ArenaTheme.space1
                            K4Text {
                                width: parent.width
                                text: factCard.modelData.value
                                color: ArenaTheme.text
                                font.pixelSize: ArenaTheme.sectionSize
                                font.weight: Font.ExtraBold
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                            }
                            K4Text {
                                width: parent.width
                                text: factCard.modelData.caption
                                color: ArenaTheme.mutedText
                                font.pixelSize: ArenaTheme.smallLabelSize
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                }
            }
            K4Paragraph {
                objectName: "lobbyTip"
                Layout.fillWidth: true
                visible: page.tall
                text: "Оставайтесь в сети — игра откроется автоматически"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                horizontalAlignment: Text.AlignHCenter
            }
            K4OutlinedButton {
                objectName: "lobbyRules"
                Layout.fillWidth: true
                text: "Правила турнира"
                iconName: "menu_book"
                onClicked: page.navigator.open("tournamentRules", { tournament: lobby.lobby })
            }
            K4OutlinedButton {
                objectName: "lobbyLeave"
                Layout.fillWidth: true
                text: "Покинуть турнир"
                iconName: "logout"
                onClicked: lobby.leave()
            }
        }
    }
}
