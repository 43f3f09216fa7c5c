import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Auth

// The password has been changed: on to the login form.
AuthCard {
    id: card

    required property AuthFlow flow

    objectName: "authRecoverySuccessCard"
    variant: "recovery"
    title: flow.title
    subtitle: flow.subtitle
    iconName: "check_circle"
    iconColour: ArenaTheme.accent
    hasBack: true
    onBack: flow.back()

    K4Action {
        objectName: "continueToLoginButton"
        Layout.fillWidth: true
        label: "Перейти ко входу"
        iconName: "login"
        onClicked: card.flow.continueToLogin()
    }
}
