import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Auth

// The first page once the client version is accepted: the sign-in flow, and the product shell when signed in.
Item {
    id: gate

    required property AuthController controller
    required property SessionContext session
    required property Navigator navigator
    // The application's display preferences, for the pages that change them.
    property ArenaPreferences preferences: null

    AuthFlow {
        id: flowModel
        objectName: "authFlow"
        controller: gate.controller
        reducedMotion: !ArenaTheme.animationsEnabled
        applicationActive: Application.state === Qt.ApplicationActive
        onGuestJourneyRequested: gate.navigator.open("guest", { session: gate.session })
        onPracticeRequested: gate.navigator.open("practice", { session: gate.session })
    }

    // "Выйти" in the profile and "Выйти на экран входа" in the settings.
    Connections {
        target: gate.navigator
        function onSignOutRequested() { gate.controller.signOut() }
    }

    AuthFlowPage {
        anchors.fill: parent
        focus: true
        flow: flowModel
        shell: K4PageSource {
            url: Qt.resolvedUrl("ProductV4App.qml")
            properties: ({ session: gate.session, navigator: gate.navigator, preferences: gate.preferences })
        }
    }
}
