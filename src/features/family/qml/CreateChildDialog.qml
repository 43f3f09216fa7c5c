import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family
import Velmarisa.Profile

// "Детский аккаунт": the child's name, city, own e-mail and password, and the birth date from the picker.
// Only its buttons close it; while the creation is sent, not even Escape.
K4Dialog {
    id: dialog
    objectName: "createChildDialog"

    required property SessionContext session
    readonly property alias model: form

    signal created(string childId)

    maximumWidth: 520
    closePolicy: form.busy ? Popup.NoAutoClose : Popup.CloseOnEscape

    CreateChildDialogState {
        id: form
        objectName: "createChildForm"
        session: dialog.session
        onCreated: childId => {
            dialog.close()
            dialog.created(childId)
        }
    }

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space5
        Accessible.role: Accessible.Dialog
        Accessible.name: "Детский аккаунт"

        FamilyDialogTitle { Layout.fillWidth: true; text: "Детский аккаунт" }
        K4Paragraph {
            Layout.fillWidth: true
            text: "От 6 до 17 лет. Дата рождения определяет лигу; после сохранения её исправляет только администратор. Затем подтвердите почту ребёнка и отдельно разрешите участие."
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
        }
        K4TextField {
            objectName: "childNameField"
            Layout.fillWidth: true
            label: "Имя ребёнка"
            iconName: "person"
            enabled: !form.busy
            text: form.childName
            onTextEdited: form.childName = text
        }
        K4TextField {
            objectName: "childCityField"
            Layout.fillWidth: true
            label: "Город ребёнка"
            iconName: "location_city"
            enabled: !form.busy
            text: form.city
            onTextEdited: form.city = text
        }
        K4TextField {
            objectName: "childEmailField"
            Layout.fillWidth: true
            label: "Электронная почта ребёнка"
            iconName: "mail"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !form.busy
            text: form.email
            onTextEdited: form.email = text
        }
        K4TextField {
            objectName: "childPasswordField"
            Layout.fillWidth: true
            label: "Пароль"
            iconName: "lock"
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !form.busy
            text: form.password
            onTextEdited: form.password = text
        }
        K4TextField {
            objectName: "childBirthDateField"
            Layout.fillWidth: true
            label: "Дата рождения"
            placeholderText: "ГГГГ-ММ-ДД"
            iconName: "cake"
            readOnly: true
            enabled: !form.busy
            text: form.birthDate
            Accessible.name: "Дата рождения"
            Accessible.onPressAction: picker.open()
            Keys.onReturnPressed: picker.open()
            Keys.onSpacePressed: picker.open()
            TapHandler { onTapped: picker.open() }
        }
        K4Paragraph {
            objectName: "createChildError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: form.error
            color: ArenaTheme.error
            Accessible.role: Accessible.AlertMessage
        }
        FamilyDialogButtons {
            Layout.fillWidth: true
            acceptText: form.busy ? "Создаём…" : "Создать"
            busy: form.busy
            onCancelled: dialog.close()
            onAccepted: form.submit()
        }
    }

    BirthDatePicker {
        id: picker
        first: ({ year: 1900, month: 1, day: 1 })
        last: {
            const today = new Date()
            return { year: today.getFullYear(), month: today.getMonth() + 1, day: today.getDate() }
        }
        year: new Date().getFullYear() - 10
        onChosen: (year, month, day) => form.pickBirthDate(year, month, day)
    }
}
