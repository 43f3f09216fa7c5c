pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmarisa.Design
import Velmarisa.Shell

// The bottom navigation bar of narrow windows.
Rectangle {
    id: bar

    required property ProductShell shell

    objectName: "bottomBar"
    color: ArenaTheme.alpha(ArenaTheme.dialog, 0.98)

    Rectangle {
        height: 1
        anchors { left: parent.left; right: parent.right; top: parent.top }
        color: ArenaTheme.line
    }

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.shell.labels
            AbstractButton {
                id: item
                required property int index
                required property string modelData
                readonly property bool selected: bar.shell.section === index
                readonly property color tint: selected ? ArenaTheme.accent : ArenaTheme.mutedText

                objectName: "barItem" + index
                width: bar.width / 5
                height: bar.height
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData
                Accessible.role: Accessible.PageTab
                Accessible.selected: selected
                Accessible.onPressAction: item.clicked()
                Keys.onReturnPressed: item.clicked()
                onClicked: bar.shell.section = index

                background: Rectangle {
                    color: "transparent"
                    border.width: item.activeFocus ? 2 : 0
                    border.color: ArenaTheme.accent
                    radius: 10
                }
                contentItem: Column {
                    topPadding: ArenaTheme.space4
                    spacing: ArenaTheme.space1
                    K4Icon {
                        objectName: "icon"
                        name: bar.shell.icon(item.index, item.selected)
                        size: ArenaTheme.iconSize
                        color: item.tint
                        anchors.horizontalCenter: parent.horizontalCenter
                        Behavior on color { enabled: ArenaTheme.animationsEnabled; ColorAnimation { duration: 180 } }
                    }
                    K4Text {
                        text: item.modelData
                        color: item.tint
                        font.pointSize: 9.5 * 0.75
                        font.weight: item.selected ? Font.Bold : Font.Medium
                        elide: Text.ElideRight
                        width: item.width - 4
                        horizontalAlignment: Text.AlignHCenter
                        anchors.horizontalCenter: parent.horizontalCenter
                        Behavior on color { enabled: ArenaTheme.animationsEnabled; ColorAnimation { duration: 180 } }
                    }
                }
            }
        }
    }
}
