import QtQuick
import Velmarisa

// The first page once the client version is accepted: the sign-in flow, and the product shell when signed in.
Item {
    id: gate

    required property AuthController controller
    required property SessionContext session
    required property var navigator

    AuthFlow {
        id: flowModel
        objectName: "authFlow"
        controller: gate.controller
        reducedMotion: !ArenaTheme.animationsEnabled
        applicationActive: Qt.application.state === Qt.ApplicationActive
        onGuestJourneyRequested: gate.navigator.open(guestPage, {}, "guest")
        onPracticeRequested: gate.navigator.open(practicePage, {}, "practice")
    }

    AuthFlowPage {
        anchors.fill: parent
        focus: true
        flow: flowModel
        shell: Component {
            ProductV4App { session: gate.session; navigator: gate.navigator }
        }
    }

    // The guest journey and practice are not built yet; their entries open these pages.
    Component {
        id: guestPage
        PlaceholderPage {
            objectName: "guestPlaceholderPage"
            title: "Участвовать как гость"
            iconName: "person"
            onClosed: gate.navigator.pop()
        }
    }
    Component {
        id: practicePage
        PlaceholderPage {
            objectName: "practicePlaceholderPage"
            title: "Тренировка без аккаунта"
            iconName: "quiz"
            onClosed: gate.navigator.pop()
        }
    }
}
