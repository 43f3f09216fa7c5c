import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family

// "Анкета ребёнка": the child's first name, last name and city. Only its buttons close it.
K4Dialog {
    id: dialog
    objectName: "editChildDialog"

    required property SessionContext session
    property string childId
    readonly property alias model: form

    // Opens on the record as the child screen last loaded it.
    function show(overview) {
        form.overview = overview
        open()
    }

    maximumWidth: 520
    closePolicy: form.busy ? Popup.NoAutoClose : Popup.CloseOnEscape

    EditChildDialogState {
        id: form
        session: dialog.session
        childId: dialog.childId
        onSaved: dialog.close()
    }

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space5
        Accessible.role: Accessible.Dialog
        Accessible.name: "Анкета ребёнка"

        FamilyDialogTitle { Layout.fillWidth: true; text: "Анкета ребёнка" }
        K4TextField {
            objectName: "editFirstName"
            Layout.fillWidth: true
            label: "Имя"
            iconName: "person"
            maximumLength: 39
            enabled: !form.busy
            text: form.firstName
            onTextEdited: form.firstName = text
        }
        K4TextField {
            objectName: "editLastName"
            Layout.fillWidth: true
            label: "Фамилия"
            iconName: "badge"
            maximumLength: 40
            enabled: !form.busy
            text: form.lastName
            onTextEdited: form.lastName = text
        }
        K4TextField {
            objectName: "editCity"
            Layout.fillWidth: true
            label: "Город"
            iconName: "location_city"
            maximumLength: 120
            enabled: !form.busy
            text: form.city
            onTextEdited: form.city = text
        }
        K4Paragraph {
            Layout.fillWidth: true
            text: "Дата рождения зафиксирована. Для исправления обратитесь к администратору."
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
        }
        K4Paragraph {
            objectName: "editChildError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: form.error
            color: ArenaTheme.error
            Accessible.role: Accessible.AlertMessage
        }
        FamilyDialogButtons {
            Layout.fillWidth: true
            acceptText: form.busy ? "Сохраняем…" : "Сохранить"
            busy: form.busy
            onCancelled: dialog.close()
            onAccepted: form.save()
        }
    }
}
