import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// Asks before a confirmation is withdrawn.
K4Dialog {
    id: dialog

    // The document whose confirmation would be withdrawn.
    property string code

    signal confirmed(string code)

    function ask(documentCode) {
        dialog.code = documentCode
        dialog.open()
    }

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space7
        K4Text {
            Layout.fillWidth: true
            text: "Отозвать подтверждение?"
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
        K4Paragraph {
            Layout.fillWidth: true
            text: "Сохраним факт отзыва. Уточнить последствия можно в поддержке."
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: ArenaTheme.space3
            spacing: ArenaTheme.space5
            K4OutlinedButton {
                objectName: "withdrawCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Отмена"
                onClicked: dialog.close()
            }
            K4OutlinedButton {
                objectName: "withdrawConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Отозвать"
                onClicked: {
                    dialog.close()
                    dialog.confirmed(dialog.code)
                }
            }
        }
    }
}
