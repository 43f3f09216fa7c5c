import QtQuick
import Velmarisa.Design

// A whole-screen state: K4State in a detail scaffold of width 920.
K4DetailScaffold {
    id: page

    property alias title: state.title
    property alias message: state.message
    property alias iconName: state.iconName
    property alias hasAction: state.hasAction
    property alias actionLabel: state.actionLabel

    signal action()

    contentWidth: 920

    K4State {
        id: state
        anchors.fill: parent
        onAction: page.action()
    }
}
