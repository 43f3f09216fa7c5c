pragma ComponentBehavior: Bound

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

    // The first page follows the gate: each of its pages exists only while the gate is at its step.
    Component {
        id: firstPage
        FocusScope {
            id: firstPageScope
            objectName: "firstPage"

            Instantiator {
                model: root.appState.gate === VelmarisaAppState.Checking ? 1 : 0
                // Off the screen at once; the object itself is deleted later.
                onObjectRemoved: (index, object) => object.parent = null
                K4LaunchScreen { parent: firstPageScope; anchors.fill: parent }
            }
            Instantiator {
                model: root.appState.gate === VelmarisaAppState.CheckFailed ? 1 : 0
                onObjectRemoved: (index, object) => object.parent = null
                K4StatePage {
                    parent: firstPageScope
                    objectName: "compatibilityFailedPage"
                    anchors.fill: parent
                    iconName: "cloud_off"
                    title: "Не удалось проверить версию"
                    message: "Подключитесь к сети и повторите проверку."
                    hasAction: true
                    onAction: root.appState.checkCompatibility()
                }
            }
            Instantiator {
                model: root.appState.gate === VelmarisaAppState.UpgradeRequired ? 1 : 0
                onObjectRemoved: (index, object) => object.parent = null
                K4StatePage {
                    parent: firstPageScope
                    objectName: "upgradeRequiredPage"
                    anchors.fill: parent
                    iconName: "system_update"
                    title: "Требуется обновление"
                    message: "Минимальная поддерживаемая версия: " + root.appState.minimumSupportedVersion
                }
            }
            Instantiator {
                model: root.appState.gate === VelmarisaAppState.Compatible ? 1 : 0
                onObjectRemoved: (index, object) => object.parent = null
                SignInGate {
                    parent: firstPageScope
                    anchors.fill: parent
                    controller: root.appState.controller
                    session: root.appState.session
                    navigator: root.appState.navigator
                    preferences: root.appState.preferences
                }
            }
        }
    }

    Component.onCompleted: root.appState.checkCompatibility()
}
