import QtQuick
import Velmarisa.Design
import QtQuick.Layouts

// A transparent page on the backdrop: an optional header bar, then the body inside K4DesktopContent.
K4Background {
    id: scaffold

    property real contentWidth: 920
    // Declared by the page itself, so that it reaches the page's own ids; shown across the top.
    property Item header: null
    default property alias body: desktop.content

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        FocusScope {
            id: headerSlot
            Layout.fillWidth: true
            implicitHeight: scaffold.header !== null ? scaffold.header.implicitHeight : 0
            visible: scaffold.header !== null
        }
        K4DesktopContent {
            id: desktop
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: scaffold.contentWidth
        }
    }

    Binding {
        target: scaffold.header
        when: scaffold.header !== null
        property: "parent"
        value: headerSlot
    }
    Binding {
        target: scaffold.header
        when: scaffold.header !== null
        property: "width"
        value: headerSlot.width
    }
}
