import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// "Удалить аккаунт?": only "Отправить запрос" goes on; "Отмена", Escape or a press outside do nothing.
K4Dialog {
    id: dialog
    objectName: "accountDeletionDialog"

    signal confirmed()

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space8
        Accessible.role: Accessible.Dialog
        Accessible.name: "Удалить аккаунт?"

        K4Text {
            Layout.fillWidth: true
            text: "Удалить аккаунт?"
            font.pixelSize: ArenaTheme.sectionSize
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        K4Paragraph {
            Layout.fillWidth: true
            text: "Запрос передаётся оператору и обрабатывается по политике хранения данных."
            color: ArenaTheme.mutedText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space6
            Item { Layout.fillWidth: true }
            K4LinkButton {
                objectName: "deletionCancel"
                text: "Отмена"
                onClicked: dialog.close()
            }
            AbstractButton {
                id: send
                objectName: "deletionConfirm"
                text: "Отправить запрос"
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                padding: ArenaTheme.space6
                leftPadding: ArenaTheme.space8
                rightPadding: ArenaTheme.space8
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: send.clicked()
                Keys.onReturnPressed: send.clicked()
                Keys.onEnterPressed: send.clicked()
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
                background: Rectangle {
                    radius: ArenaTheme.buttonRadius
                    color: send.down || send.hovered ? Qt.darker(ArenaTheme.error, 1.1) : ArenaTheme.error
                    border.width: send.activeFocus ? ArenaTheme.focusLineWidth : 0
                    border.color: ArenaTheme.text
                }
                contentItem: K4Text {
                    text: send.text
                    color: ArenaTheme.textOnAccent
                    font.pixelSize: ArenaTheme.labelSize
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
            }
        }
    }
}
