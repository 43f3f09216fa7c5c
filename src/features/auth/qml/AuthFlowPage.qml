import QtQuick
import Velmarisa.Design
import Velmarisa.Auth

// The sign-in flow: the page its model says to show. Starts the session restore when it first appears.
FocusScope {
    id: page

    required property AuthFlow flow
    // What a signed-in player sees (the product shell), given by the root.
    property Component shell: null

    objectName: "authFlowPage"

    // Takes the keyboard focus from the inputs when a command starts.
    Item { id: focusSink }

    Connections {
        target: page.flow
        function onFocusReleased() { focusSink.forceActiveFocus() }
    }

    Loader {
        id: current
        objectName: "authFlowContent"
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (page.flow.page) {
            case AuthFlow.Intro: return introPage
            case AuthFlow.Offline: return offlinePage
            case AuthFlow.Suspended: return suspendedPage
            case AuthFlow.Expired: return expiredPage
            case AuthFlow.SignedIn: return page.shell
            case AuthFlow.Verification: return verificationCard
            case AuthFlow.Loading: return loadingScene
            case AuthFlow.RecoverySuccess: return successCard
            case AuthFlow.Reset: return resetCard
            case AuthFlow.Form: return formCard
            }
            return null
        }
    }

    // Without animations the intro ends on the next turn of the event loop, after the loader has chosen it.
    Component { id: introPage; AuthIntro { onDone: page.flow.finishIntro() } }
    Component { id: loadingScene; AuthLoadingScene {} }
    Component { id: formCard; AuthFormCard { flow: page.flow } }
    Component { id: verificationCard; AuthVerificationCard { flow: page.flow } }
    Component { id: resetCard; AuthResetCard { flow: page.flow } }
    Component { id: successCard; AuthRecoverySuccessCard { flow: page.flow } }
    Component {
        id: offlinePage
        K4StatePage {
            objectName: "authOfflinePage"
            iconName: "cloud_off"
            title: page.flow.title
            message: page.flow.subtitle
            hasAction: page.flow.retryAvailable
            onAction: page.flow.retry()
        }
    }
    Component {
        id: suspendedPage
        K4StatePage {
            objectName: "authSuspendedPage"
            iconName: "block"
            title: page.flow.title
            message: page.flow.subtitle
            hasAction: page.flow.retryAvailable
        }
    }
    Component {
        id: expiredPage
        K4StatePage {
            objectName: "authExpiredPage"
            iconName: "lock_clock"
            title: page.flow.title
            message: page.flow.subtitle
            hasAction: page.flow.retryAvailable
            onAction: page.flow.retry()
        }
    }

    Component.onCompleted: page.flow.start()
}
