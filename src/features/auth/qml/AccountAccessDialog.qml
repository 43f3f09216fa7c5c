import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Auth

// The account access dialog: a new sign-in e-mail, or a first password, confirmed with a code from the
// mail. A press outside never closes it; Escape closes it only while no request runs. `show` starts at the
// first step; `completed` tells the opener that the change was confirmed.
K4Dialog {
    id: dialog
    objectName: "accountAccessDialog"

    required property SessionContext session
    readonly property alias model: access

    signal completed(bool emailMode)

    function show(emailMode, asksCurrentPassword) {
        access.begin(emailMode, asksCurrentPassword)
        dialog.open()
    }

    maximumWidth: 460
    closePolicy: access.busy ? Popup.NoAutoClose : Popup.CloseOnEscape
    // The keyboard starts in the step's first input.
    onOpened: {
        if (access.emailMode)
            emailField.forceActiveFocus(Qt.TabFocusReason)
        else if (access.asksCurrentPassword)
            currentPasswordField.forceActiveFocus(Qt.TabFocusReason)
        else
            submitButton.forceActiveFocus(Qt.TabFocusReason)
    }

    AccountAccessDialogState {
        id: access
        objectName: "accountAccessModel"
        session: dialog.session
        onConfirmed: emailMode => {
            dialog.close()
            dialog.completed(emailMode)
        }
    }

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space6
        enabled: !access.busy
        Accessible.role: Accessible.Dialog
        Accessible.name: access.title

        K4Text {
            objectName: "accessDialogTitle"
            Layout.fillWidth: true
            text: access.title
            font.pixelSize: ArenaTheme.sectionSize
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        K4Paragraph {
            objectName: "accessDialogText"
            Layout.fillWidth: true
            text: access.text
            color: ArenaTheme.mutedText
        }
        K4TextField {
            id: emailField
            objectName: "accessEmailField"
            Layout.fillWidth: true
            visible: !access.codeStep && access.emailMode
            label: "Новая электронная почта"
            iconName: "mail"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            text: access.email
            onTextEdited: access.email = text
            onAccepted: access.submit()
        }
        AuthPasswordField {
            id: currentPasswordField
            objectName: "accessCurrentPasswordField"
            Layout.fillWidth: true
            visible: !access.codeStep && access.asksCurrentPassword
            label: "Текущий пароль"
            text: access.currentPassword
            onTextEdited: access.currentPassword = text
            onSubmitted: access.submit()
        }
        K4TextField {
            id: codeField
            objectName: "accessCodeField"
            Layout.fillWidth: true
            visible: access.codeStep
            label: "Код из письма"
            iconName: "pin"
            maximumLength: 6
            // Once the inputs are enabled again after the first step.
            onVisibleChanged: if (visible) focusCodeLater.start()
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
            text: access.code
            onTextEdited: access.code = text
            onAccepted: access.submit()
        }
        AuthPasswordField {
            objectName: "accessNewPasswordField"
            Layout.fillWidth: true
            visible: access.codeStep && !access.emailMode
            newPassword: true
            text: access.newPassword
            onTextEdited: access.newPassword = text
            onSubmitted: access.submit()
        }
        AuthPasswordField {
            objectName: "accessRepeatedPasswordField"
            Layout.fillWidth: true
            visible: access.codeStep && !access.emailMode
            label: "Повторите пароль"
            text: access.repeatedPassword
            onTextEdited: access.repeatedPassword = text
            onSubmitted: access.submit()
        }
        AuthErrorText {
            objectName: "accessDialogError"
            Layout.fillWidth: true
            text: access.error
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space4
            Item { Layout.fillWidth: true }
            K4LinkButton {
                objectName: "accessDialogCancel"
                text: "Отмена"
                onClicked: dialog.close()
            }
            K4LinkButton {
                id: submitButton
                objectName: "accessDialogSubmit"
                text: access.primaryLabel
                onClicked: access.submit()
            }
        }
    }

    Timer {
        id: focusCodeLater
        interval: 0
        onTriggered: codeField.forceActiveFocus(Qt.TabFocusReason)
    }
}
