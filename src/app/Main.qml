import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmarisa
import Velmarisa.Design
import Velmarisa.Shell

// The root component: one window for the whole run, one navigator whose first page follows the
// compatibility gate; every other screen is pushed above it.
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
            initialItem: firstPage
        }
    }

    Component {
        id: firstPage
        Loader {
            objectName: "firstPage"
            sourceComponent: {
                switch (root.appState.gate) {
                case VelmarisaAppState.Checking: return launchPage
                case VelmarisaAppState.CheckFailed: return checkFailedPage
                case VelmarisaAppState.UpgradeRequired: return upgradePage
                default: return signInPage
                }
            }
        }
    }

    Component { id: launchPage; K4LaunchScreen {} }

    Component {
        id: checkFailedPage
        K4StatePage {
            objectName: "compatibilityFailedPage"
            iconName: "cloud_off"
            title: "Не удалось проверить версию"
            message: "Подключитесь к сети и повторите проверку."
            hasAction: true
            onAction: root.appState.checkCompatibility()
        }
    }

    Component {
        id: upgradePage
        K4StatePage {
            objectName: "upgradeRequiredPage"
            iconName: "system_update"
            title: "Требуется обновление"
            message: "Минимальная поддерживаемая версия: " + root.appState.minimumSupportedVersion
        }
    }

    Component {
        id: signInPage
        SignInGate {
            controller: root.appState.controller
            session: root.appState.session
            navigator: root.appState.navigator
            preferences: root.appState.preferences
        }
    }

    Component.onCompleted: root.appState.checkCompatibility()
}
