pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmarisa.Design
import Velmarisa.Shell

// The navigation column of wide windows: the mascot and the name, then the five sections.
Rectangle {
    id: column

    required property ProductShell shell

    objectName: "navigationColumn"
    color: ArenaTheme.navigationBackdrop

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
            GradientStop { position: 0; color: ArenaTheme.navigationShadow }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Column {
        anchors { fill: parent; margins: ArenaTheme.space8; topMargin: ArenaTheme.space11 }
        spacing: ArenaTheme.space4

        Row {
            spacing: ArenaTheme.space5
            bottomPadding: ArenaTheme.space9
            K4Sprite {}
            K4Text {
                text: "ВЕЛМАРИСА"
                color: ArenaTheme.text
                font.pixelSize: ArenaTheme.leadSize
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
                height: ArenaTheme.controlHeight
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
                    leftPadding: ArenaTheme.space7
                    spacing: ArenaTheme.space6
                    K4Icon {
                        objectName: "icon"
                        name: column.shell.icon(item.index, item.selected)
                        size: ArenaTheme.iconSize
                        color: item.selected ? ArenaTheme.accent : ArenaTheme.mutedText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    K4Text {
                        text: item.modelData
                        color: item.selected ? ArenaTheme.text : ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.bodySize
                        font.weight: item.selected ? Font.Bold : Font.Medium
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
