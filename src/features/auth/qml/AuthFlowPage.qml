pragma ComponentBehavior: Bound

import QtQuick
import Velmarisa.Design
import Velmarisa.Auth

// The sign-in flow: the page its model says to show. Starts the session restore when it first appears.
FocusScope {
    id: page

    required property AuthFlow flow
    // What a signed-in player sees (the product shell), given by the root; it fills the page.
    property Component shell: null

    objectName: "authFlowPage"

    // Takes the keyboard focus from the inputs when a command starts.
    Item { id: focusSink }

    Connections {
        target: page.flow
        function onFocusReleased() { focusSink.forceActiveFocus() }
    }

    // The page the flow is at; every other page of the flow is gone.
    FocusScope {
        id: current
        objectName: "authFlowContent"
        anchors.fill: parent
        focus: true

        // Without animations the intro ends on the next turn of the event loop, after it has been shown.
        Instantiator {
            model: page.flow.page === AuthFlow.Intro ? 1 : 0
            // Off the screen at once; the object itself is deleted later.
            onObjectRemoved: (index, object) => object.parent = null
            AuthIntro { parent: current; anchors.fill: parent; onDone: page.flow.finishIntro() }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Offline ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            K4StatePage {
                parent: current
                objectName: "authOfflinePage"
                anchors.fill: parent
                iconName: "cloud_off"
                title: page.flow.title
                message: page.flow.subtitle
                hasAction: page.flow.retryAvailable
                onAction: page.flow.retry()
            }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Suspended ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            K4StatePage {
                parent: current
                objectName: "authSuspendedPage"
                anchors.fill: parent
                iconName: "block"
                title: page.flow.title
                message: page.flow.subtitle
                hasAction: page.flow.retryAvailable
            }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Expired ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            K4StatePage {
                parent: current
                objectName: "authExpiredPage"
                anchors.fill: parent
                iconName: "lock_clock"
                title: page.flow.title
                message: page.flow.subtitle
                hasAction: page.flow.retryAvailable
                onAction: page.flow.retry()
            }
        }
        Instantiator {
            id: shellInstance
            model: page.flow.page === AuthFlow.SignedIn ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            delegate: page.shell
        }
        Binding {
            target: shellInstance.object
            when: shellInstance.object !== null
            property: "parent"
            value: current
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Verification ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            AuthVerificationCard { parent: current; anchors.fill: parent; flow: page.flow }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Loading ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            AuthLoadingScene { parent: current; anchors.fill: parent }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.RecoverySuccess ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            AuthRecoverySuccessCard { parent: current; anchors.fill: parent; flow: page.flow }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Reset ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            AuthResetCard { parent: current; anchors.fill: parent; flow: page.flow }
        }
        Instantiator {
            model: page.flow.page === AuthFlow.Form ? 1 : 0
            onObjectRemoved: (index, object) => object.parent = null
            AuthFormCard { parent: current; anchors.fill: parent; flow: page.flow }
        }
    }

    Component.onCompleted: page.flow.start()
}
