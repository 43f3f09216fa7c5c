import QtQuick
import Velmarisa.Design
import Velmarisa.Auth

// The sign-in flow: the page its model says to show, each made from its file when the flow first reaches it.
// Starts the session restore when it first appears.
FocusScope {
    id: page

    required property AuthFlow flow
    // What a signed-in player sees (the product shell), given by the root.
    property K4PageSource shell: null

    objectName: "authFlowPage"

    // Takes the keyboard focus from the inputs when a command starts.
    Item { id: focusSink }

    Connections {
        target: page.flow
        function onFocusReleased() { focusSink.forceActiveFocus() }
    }

    K4PageLoader {
        id: current
        objectName: "authFlowContent"
        anchors.fill: parent
        focus: true
        page: {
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

    K4PageSource { id: introPage; url: Qt.resolvedUrl("AuthIntroPage.qml"); properties: ({ flow: page.flow }) }
    K4PageSource { id: loadingScene; url: Qt.resolvedUrl("../Design/AuthLoadingScene.qml") }
    K4PageSource { id: formCard; url: Qt.resolvedUrl("AuthFormCard.qml"); properties: ({ flow: page.flow }) }
    K4PageSource {
        id: verificationCard
        url: Qt.resolvedUrl("AuthVerificationCard.qml")
        properties: ({ flow: page.flow })
    }
    K4PageSource { id: resetCard; url: Qt.resolvedUrl("AuthResetCard.qml"); properties: ({ flow: page.flow }) }
    K4PageSource {
        id: successCard
        url: Qt.resolvedUrl("AuthRecoverySuccessCard.qml")
        properties: ({ flow: page.flow })
    }
    K4PageSource {
        id: offlinePage
        url: Qt.resolvedUrl("AuthStatePage.qml")
        properties: ({ flow: page.flow, objectName: "authOfflinePage", iconName: "cloud_off" })
    }
    K4PageSource {
        id: suspendedPage
        url: Qt.resolvedUrl("AuthStatePage.qml")
        properties: ({ flow: page.flow, objectName: "authSuspendedPage", iconName: "block" })
    }
    K4PageSource {
        id: expiredPage
        url: Qt.resolvedUrl("AuthStatePage.qml")
        properties: ({ flow: page.flow, objectName: "authExpiredPage", iconName: "lock_clock" })
    }

    Component.onCompleted: page.flow.start()
}
