import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmarisa
import Velmarisa.Design

// The root component: one window for the whole run, one navigator whose first page follows the
// compatibility gate; every other screen is pushed above it. Each first page is made from its file when
// the gate first asks for it, so the launch screen's first frame compiles only the launch screen.
Window {
    id: root

    required property VelmarisaAppState appState

    title: "Велмариса"
    width: 1366
    height: 820
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: ArenaTheme.windowBackground

    Binding { target: ArenaTheme; property: "highContrast"; value: root.appState.preferences.useHighContrast }
    Binding { target: ArenaTheme; property: "animationsEnabled"; value: root.appState.preferences.animationsEnabled }
    Binding { target: ArenaTheme; property: "textScale"; value: root.appState.preferences.textScale }

    K4Background {
        anchors.fill: parent

        NavigatorView {
            objectName: "rootNavigator"
            anchors.fill: parent
            navigator: root.appState.navigator
            initialItem: K4PageLoader {
                objectName: "firstPage"
                page: {
                    switch (root.appState.gate) {
                    case VelmarisaAppState.Checking: return launchPage
                    case VelmarisaAppState.CheckFailed: return checkFailedPage
                    case VelmarisaAppState.UpgradeRequired: return upgradePage
                    default: return signInPage
                    }
                }
            }
        }
    }

    K4PageSource { id: launchPage; url: Qt.resolvedUrl("../Shell/K4LaunchScreen.qml") }
    K4PageSource {
        id: checkFailedPage
        url: Qt.resolvedUrl("CompatibilityFailedPage.qml")
        properties: ({ appState: root.appState })
    }
    K4PageSource {
        id: upgradePage
        url: Qt.resolvedUrl("UpgradeRequiredPage.qml")
        properties: ({ appState: root.appState })
    }
    K4PageSource {
        id: signInPage
        url: Qt.resolvedUrl("../Shell/SignInGate.qml")
        properties: ({
            controller: root.appState.controller,
            session: root.appState.session,
            navigator: root.appState.navigator,
            preferences: root.appState.preferences
        })
    }

    Component.onCompleted: root.appState.checkCompatibility()
}
