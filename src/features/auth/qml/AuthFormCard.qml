import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Auth

// The sign-in form in its three modes (login, registration, recovery request); every text and decision comes
// from the flow.
AuthCard {
    id: form

    required property AuthFlow flow

    objectName: "authFormCard"
    variant: flow.variant
    title: flow.title
    subtitle: flow.subtitle
    iconName: flow.registering ? "person_add" : "lock_reset"
    hasBack: flow.backAvailable
    onBack: flow.back()

    K4TextField {
        id: email
        objectName: "emailField"
        Layout.fillWidth: true
        label: "Электронная почта"
        iconName: "alternate_email"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        text: form.flow.email
        onTextEdited: form.flow.email = text
        // "done" in recovery, where there is no password; "next" otherwise.
        onAccepted: form.flow.emailSubmits ? form.flow.submit() : password.forceActiveFocus()
    }
    AuthPasswordField {
        id: password
        objectName: "passwordField"
        Layout.fillWidth: true
        visible: !form.flow.recovering
        newPassword: form.flow.registering
        text: form.flow.password
        onTextEdited: form.flow.password = text
        onSubmitted: form.flow.submit()
    }
    AuthErrorText {
        Layout.fillWidth: true
        text: form.flow.error
    }
    K4Action {
        objectName: "submitButton"
        Layout.fillWidth: true
        label: form.flow.submitLabel
        enabled: !form.flow.busy
        onClicked: form.flow.submit()
    }
    K4OutlinedButton {
        objectName: "googleButton"
        Layout.fillWidth: true
        visible: form.flow.loginMode
        text: "Google"
        enabled: !form.flow.busy && !form.flow.providerBusy
        mark: Component { GoogleMark { size: 20 } }
        onClicked: form.flow.signInWithGoogle()
    }
    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: ArenaTheme.space2
        K4LinkButton {
            objectName: "firstLink"
            text: form.flow.firstLinkLabel
            onClicked: form.flow.toggleRegistration()
        }
        K4LinkButton {
            objectName: "secondLink"
            text: form.flow.secondLinkLabel
            onClicked: form.flow.toggleRecovery()
        }
    }
    K4OutlinedButton {
        objectName: "guestButton"
        Layout.fillWidth: true
        visible: form.flow.loginMode
        text: "Участвовать как гость"
        iconName: "person"
        onClicked: form.flow.openGuest()
    }
    K4OutlinedButton {
        objectName: "practiceButton"
        Layout.fillWidth: true
        visible: form.flow.loginMode
        text: "Тренировка без аккаунта"
        iconName: "quiz"
        onClicked: form.flow.openPractice()
    }
}
