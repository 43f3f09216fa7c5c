import QtQuick
import QtQuick.Window
import Velmarisa

// The root component: one window for the whole run.
Window {
    id: root

    required property AppDependencies dependencies

    title: "Велмариса"
    width: 1366
    height: 820
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: "#02091B"

    ArenaBackground {
        anchors.fill: parent
    }

    K4LaunchScreen {
        anchors.fill: parent
    }
}
