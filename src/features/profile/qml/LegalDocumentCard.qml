import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Profile

// One document of the legal screen: its title and status, the way to read it and, while decisions are
// taken, the box, the save and the withdrawal. The model decides which control shows and when it works.
K4Card {
    id: card

    required property string code
    required property string title
    required property string statusText
    required property bool canRead
    required property bool showsCheckbox
    required property bool ticked
    required property string checkboxHint
    required property bool canTick
    required property bool showsSave
    required property string saveText
    required property bool canSave
    required property bool showsWithdraw
    required property bool canWithdraw

    signal readRequested()
    signal tickRequested(bool ticked)
    signal saveRequested()
    signal withdrawRequested()

    objectName: "legalCard_" + code
    accent: ArenaTheme.line
    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.name: title

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: ArenaTheme.space4

        K4Paragraph {
            Layout.fillWidth: true
            text: card.title
            font.pixelSize: ArenaTheme.largeBodySize
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
        K4Text {
            objectName: "legalStatus"
            Layout.fillWidth: true
            text: card.statusText
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallBodySize
            wrapMode: Text.WordWrap
        }
        K4LinkButton {
            objectName: "legalRead"
            Layout.leftMargin: -ArenaTheme.space4
            text: "Прочитать документ"
            iconName: "description"
            enabled: card.canRead
            onClicked: card.readRequested()
        }
        ConfirmationCheckBox {
            objectName: "legalTick"
            Layout.fillWidth: true
            visible: card.showsCheckbox
            text: "Подтверждаю этот документ"
            hint: card.checkboxHint
            checked: card.ticked
            enabled: card.canTick
            onClicked: card.tickRequested(!card.ticked)
        }
        K4Action {
            objectName: "legalSave"
            Layout.fillWidth: true
            visible: card.showsSave
            label: card.saveText
            enabled: card.canSave
            onClicked: card.saveRequested()
        }
        K4LinkButton {
            objectName: "legalWithdraw"
            Layout.leftMargin: -ArenaTheme.space4
            visible: card.showsWithdraw
            text: "Отозвать подтверждение"
            enabled: card.canWithdraw
            onClicked: card.withdrawRequested()
        }
    }
}
