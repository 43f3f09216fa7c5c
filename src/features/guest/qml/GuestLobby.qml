import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Guest

// The guest's wait for the start. The live game replaces it as soon as the game has begun; leaving the game
// returns to the journey.
K4DetailScaffold {
    id: page
    objectName: "guestLobby"

    required property GuestJourneyState journey
    required property Navigator navigator
    required property string tournamentId
    readonly property alias model: lobby

    contentWidth: 560
    header: K4TitleBar {
        title: "Турнир"
        onBack: page.navigator.back()
    }

    GuestLobbyState {
        id: lobby
        objectName: "guestLobbyModel"
        session: page.journey.guestSession
        controller: page.journey.controller
        tournamentId: page.tournamentId
        onGameFound: activeGame => page.navigator.replace("liveGame", { session: page.journey.guestSession,
                                                                        activeGame: activeGame,
                                                                        resultLoader: page.journey.resultLoader })
    }

    K4State {
        objectName: "guestLobbyConnecting"
        anchors.fill: parent
        visible: !lobby.ready
        iconName: "radar"
        title: "Подключаемся к арене"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: lobby.ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                objectName: "guestLobbyTitle"
                Layout.fillWidth: true
                text: lobby.title
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Вы в игре. Дождитесь начала — вопрос откроется автоматически."
                color: ArenaTheme.mutedText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            K4Card {
                Layout.fillWidth: true
                implicitHeight: card.implicitHeight + 2 * padding
                accent: ArenaTheme.accent
                Accessible.name: "Ожидаем начала"

                ColumnLayout {
                    id: card
                    width: parent.width
                    spacing: ArenaTheme.space6

                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredHeight: 160
                        Layout.preferredWidth: 134
                        source: "qrc:/assets/production_visuals/trophy_orange.png"
                        sourceSize.width: 268; sourceSize.height: 320
                        fillMode: Image.PreserveAspectFit
                        Accessible.ignored: true
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: "Ожидаем начала"
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.ExtraBold
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    K4Text {
                        objectName: "guestLobbyParticipants"
                        Layout.fillWidth: true
                        text: lobby.participantsLine
                        color: ArenaTheme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: ArenaTheme.lineWidth
                        color: ArenaTheme.line
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space6
                        K4Icon {
                            Layout.alignment: Qt.AlignTop
                            name: "info"
                            color: ArenaTheme.accent
                        }
                        K4Paragraph {
                            Layout.fillWidth: true
                            text: "Не закрывайте приложение. Началом игры управляет организатор."
                            font.pixelSize: ArenaTheme.smallBodySize
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }
    }
}
