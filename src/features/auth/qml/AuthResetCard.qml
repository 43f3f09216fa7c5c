import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Auth

// The recovery code and the new password; after a rejected code the same card in its warning variant
// ("Код не принят").
AuthCard {
    id: card

    required property AuthFlow flow

    readonly property bool rejected: flow.variant === "recoveryError"

    objectName: "authResetCard"
    variant: flow.variant
    title: flow.title
    subtitle: flow.subtitle
    iconName: rejected ? "error_outline" : "lock_reset"
    iconColour: rejected ? ArenaTheme.warning : ArenaTheme.accent
    hasBack: true
    onBack: flow.back()

    K4TextField {
        objectName: "recoveryCodeField"
        Layout.fillWidth: true
        label: "Код восстановления"
        iconName: "pin"
        inputMethodHints: Qt.ImhDigitsOnly
        maximumLength: 6
        text: card.flow.code
        onTextEdited: card.flow.code = text
        onAccepted: newPassword.forceActiveFocus()
    }
    AuthPasswordField {
        id: newPassword
        objectName: "newPasswordField"
        Layout.fillWidth: true
        newPassword: true
        text: card.flow.newPassword
        onTextEdited: card.flow.newPassword = text
        onSubmitted: card.flow.savePassword()
    }
    AuthErrorText {
        Layout.fillWidth: true
        text: card.flow.error
    }
    K4Action {
        objectName: "savePasswordButton"
        Layout.fillWidth: true
        label: card.flow.saveLabel
        iconName: "lock_reset"
        enabled: !card.flow.saving
        onClicked: card.flow.savePassword()
    }
    K4LinkButton {
        objectName: "requestNewCodeLink"
        Layout.alignment: Qt.AlignHCenter
        text: "Запросить новый код"
        onClicked: card.flow.requestNewCode()
    }
}
