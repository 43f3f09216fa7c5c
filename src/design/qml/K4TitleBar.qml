import QtQuick
import Velmarisa.Design

// The title bar of a page opened above another: a way back, the title, and actions at the end.
Item {
    id: bar

    property string title
    default property alias trailing: trailingRow.data

    signal back()

    implicitHeight: 64

    K4RoundIcon {
        id: backButton
        objectName: "titleBarBack"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        iconName: "arrow_back"
        accessibleName: "Назад"
        onClicked: bar.back()
    }
    K4Text {
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.right: trailingRow.left
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: ArenaTheme.text
        font.pixelSize: ArenaTheme.titleSize
        font.weight: Font.ExtraBold
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
    }
}
