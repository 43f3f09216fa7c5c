import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Gameplay

// Asks before the player leaves the game screen; the game goes on on the service either way.
K4Dialog {
    id: dialog

    signal confirmed()

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space7
        K4Text {
            Layout.fillWidth: true
            text: "Выйти из экрана игры?"
            color: ArenaTheme.text
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        K4Paragraph {
            Layout.fillWidth: true
            text: "Турнир продолжится на сервере. Уже принятые ответы сохранятся, но следующие вопросы можно пропустить. Вернуться можно через турнир."
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: ArenaTheme.space3
            spacing: ArenaTheme.space5
            K4OutlinedButton {
                objectName: "leaveStay"
                Layout.fillWidth: true
                implicitWidth: 120
                text: "Остаться"
                onClicked: dialog.close()
            }
            K4OutlinedButton {
                objectName: "leaveConfirm"
                Layout.fillWidth: true
                implicitWidth: 120
                text: "Выйти"
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
