pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Tournaments

// Who is in the lobby: one 32-point row per participant, up to three rows visible on tall windows.
K4Card {
    id: card

    // The lobby's participant rows (displayName, avatarKey, seed).
    property QtObject participants: null
    // The service's address, for uploaded avatar photos.
    property url apiBaseUrl
    readonly property int count: list.count
    readonly property int rows: Window.height >= 700 ? Math.max(1, Math.min(3, count)) : 1

    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        width: parent.width
        spacing: ArenaTheme.space5

        RowLayout {
            Layout.fillWidth: true
            K4Text {
                Layout.fillWidth: true
                text: "Участники на турнире"
                color: ArenaTheme.text
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: Font.Bold
            }
            K4Text {
                objectName: "participantsCount"
                text: card.count
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: Font.ExtraBold
            }
        }
        K4Paragraph {
            objectName: "participantsEmpty"
            Layout.fillWidth: true
            visible: card.count === 0
            text: "Ожидаем подключения остальных игроков"
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallBodySize
        }
        ListView {
            id: list
            objectName: "participantsList"
            Layout.fillWidth: true
            Layout.preferredHeight: card.rows * 32
            visible: card.count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: card.participants
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: RowLayout {
                id: participantRow
                required property string displayName
                required property string avatarKey
                required property int seed
                width: ListView.view.width
                height: 32
                spacing: ArenaTheme.space5
                K4PlayerAvatar {
                    size: 26
                    avatarKey: participantRow.avatarKey
                    apiBaseUrl: card.apiBaseUrl
                    seed: participantRow.seed
                }
                K4Text {
                    Layout.fillWidth: true
                    text: participantRow.displayName
                    color: ArenaTheme.text
                    font.pixelSize: ArenaTheme.middleBodySize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    color: ArenaTheme.onlineDot
                }
                K4Text {
                    text: "в сети"
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallLabelSize
                }
            }
        }
    }
}
