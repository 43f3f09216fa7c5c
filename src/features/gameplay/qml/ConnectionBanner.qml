import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Gameplay

// Shown while the realtime connection is not live: the game goes on, the client is getting back to it.
Rectangle {
    id: banner

    signal retry()

    implicitHeight: column.implicitHeight + 28
    radius: 18
    color: ArenaTheme.alpha(ArenaTheme.error, 0.08)
    border.width: 1.5
    border.color: ArenaTheme.error
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Соединение потеряно. Пытаемся вернуть вас в игру. Последний принятый ответ сохранён."

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: ArenaTheme.space7
        spacing: ArenaTheme.space4
        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space5
            K4Icon {
                name: "signal_wifi_off"
                size: ArenaTheme.iconSize
                color: ArenaTheme.error
            }
            K4Text {
                Layout.fillWidth: true
                text: "Соединение потеряно"
                color: ArenaTheme.text
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
        }
        K4Paragraph {
            Layout.fillWidth: true
            text: "Пытаемся вернуть вас в игру. Последний принятый ответ сохранён."
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallBodySize
        }
        K4OutlinedButton {
            objectName: "retryNow"
            Layout.fillWidth: true
            text: "Повторить сейчас"
            iconName: "refresh"
            onClicked: banner.retry()
        }
    }
}
