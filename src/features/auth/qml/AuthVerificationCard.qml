import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Auth

// The e-mail code after registration. Back signs out and returns to the form.
AuthCard {
    id: card

    required property AuthFlow flow

    objectName: "authVerificationCard"
    variant: "verification"
    title: flow.title
    subtitle: flow.subtitle
    iconName: "shield"
    iconColour: ArenaTheme.accent
    hasBack: true
    onBack: flow.back()

    K4TextField {
        objectName: "codeField"
        Layout.fillWidth: true
        label: "Код из письма"
        iconName: "pin"
        inputMethodHints: Qt.ImhDigitsOnly
        maximumLength: 6
        text: card.flow.code
        onTextEdited: card.flow.code = text
    }
    AuthErrorText {
        Layout.fillWidth: true
        text: card.flow.error
    }
    K4Action {
        objectName: "verifyButton"
        Layout.fillWidth: true
        label: "Подтвердить"
        iconName: "verified"
        onClicked: card.flow.verify()
    }
}
