import QtQuick
import QtQuick.Controls
import Velmarisa.Design
import Velmarisa.Shell

// The navigation column of wide windows: the mascot and the name, then the five sections.
Rectangle {
    id: column

    required property QtObject shell

    objectName: "navigationColumn"
    color: Qt.rgba(0.012, 0.02, 0.05, 0.95)

    Rectangle {
        width: 1
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        color: ArenaTheme.line
    }
    // A soft shadow on the content side.
    Rectangle {
        width: 10
        anchors { left: parent.right; top: parent.top; bottom: parent.bottom }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.28) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Column {
        anchors { fill: parent; margins: 16; topMargin: 22 }
        spacing: 8

        Row {
            spacing: 10
            bottomPadding: 18
            K4Sprite {}
            K4Text {
                text: "ВЕЛМАРИСА"
                color: ArenaTheme.text
                font.pixelSize: 17
                font.weight: Font.Black
                font.letterSpacing: 1.5
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Repeater {
            model: column.shell.labels
            AbstractButton {
                id: item
                required property int index
                required property string modelData
                readonly property bool selected: column.shell.section === index

                objectName: "navigationItem" + index
                width: parent.width
                height: 48
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.name: modelData
                Accessible.role: Accessible.PageTab
                Accessible.selected: selected
                Accessible.onPressAction: item.clicked()
                Keys.onReturnPressed: item.clicked()
                onClicked: column.shell.section = index

                background: Rectangle {
                    radius: 14
                    color: item.selected ? ArenaTheme.alpha(ArenaTheme.accent, 0.11)
                                         : item.hovered ? ArenaTheme.alpha(ArenaTheme.text, 0.05) : "transparent"
                    border.width: item.selected || item.activeFocus ? 1 : 0
                    border.color: ArenaTheme.alpha(ArenaTheme.accent, item.activeFocus ? 1 : 0.42)
                }
                contentItem: Row {
                    leftPadding: 14
                    spacing: 12
                    K4Icon {
                        objectName: "icon"
                        name: column.shell.icon(item.index, item.selected)
                        size: 22
                        color: item.selected ? ArenaTheme.accent : ArenaTheme.mutedText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    K4Text {
                        text: item.modelData
                        color: item.selected ? ArenaTheme.text : ArenaTheme.mutedText
                        font.pixelSize: 15
                        font.weight: item.selected ? Font.Bold : Font.Medium
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
