import QtQuick
import Velmarisa.Design
import QtQuick.Layouts

// A transparent page on the backdrop: an optional header bar, then the body inside K4DesktopContent.
K4Background {
    id: scaffold

    property real contentWidth: 920
    property Component header: null
    default property alias body: desktop.content

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Loader {
            Layout.fillWidth: true
            sourceComponent: scaffold.header
            visible: scaffold.header !== null
        }
        K4DesktopContent {
            id: desktop
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: scaffold.contentWidth
        }
    }
}
