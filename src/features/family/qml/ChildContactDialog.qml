import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family

// "Подтвердите почту ребёнка": the code from the letter to the child's address. Only its buttons close it.
K4Dialog {
    id: dialog
    objectName: "childContactDialog"

    required property SessionContext session
    property string childId
    readonly property alias model: form

    // Opens for one mailed code.
    function show(challengeId) {
        form.challengeId = challengeId
        form.code = ""
        open()
    }

    closePolicy: form.busy ? Popup.NoAutoClose : Popup.CloseOnEscape

    ChildContactDialogState {
        id: form
        session: dialog.session
        childId: dialog.childId
        onConfirmed: dialog.close()
    }

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space6
        Accessible.role: Accessible.Dialog
        Accessible.name: "Подтвердите почту ребёнка"

        FamilyDialogTitle { Layout.fillWidth: true; text: "Подтвердите почту ребёнка" }
        K4Paragraph {
            Layout.fillWidth: true
            text: "Код отправлен на почту, указанную в детской анкете. Он действует 15 минут. Подтверждение почты не заменяет разрешение на участие."
            color: ArenaTheme.mutedText
        }
        K4TextField {
            objectName: "childCodeField"
            Layout.fillWidth: true
            label: "Код из письма"
            iconName: "pin"
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            text: form.code
            onTextEdited: form.code = text
        }
        K4Paragraph {
            objectName: "childCodeError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: form.error
            color: ArenaTheme.error
            Accessible.role: Accessible.AlertMessage
        }
        FamilyDialogButtons {
            Layout.fillWidth: true
            cancelText: "Позже"
            acceptText: form.busy ? "Проверяем…" : "Подтвердить"
            busy: form.busy
            onCancelled: dialog.close()
            onAccepted: form.confirm()
        }
    }
}
