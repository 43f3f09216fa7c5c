pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// Equal tabs over a line: the selected one underlined in accent with bright text, the others muted.
RowLayout {
    id: tabs

    // [{ key, label }] in order.
    property var choices: []
    property var selectedKey

    signal chosen(var key)

    spacing: 0
    Accessible.role: Accessible.PageTabList

    Repeater {
        model: tabs.choices
        delegate: Item {
            id: tab
            required property var modelData
            readonly property bool selected: modelData.key === tabs.selectedKey

            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: ArenaTheme.controlHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.label
            Accessible.selected: selected
            Accessible.onPressAction: tabs.chosen(modelData.key)
            Keys.onReturnPressed: tabs.chosen(modelData.key)
            Keys.onEnterPressed: tabs.chosen(modelData.key)
            Keys.onSpacePressed: tabs.chosen(modelData.key)

            K4Text {
                anchors.centerIn: parent
                text: tab.modelData.label
                color: tab.selected ? ArenaTheme.text : ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: tab.selected ? Font.Bold : Font.Normal
                Accessible.ignored: true
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: tab.selected ? 2 : 1
                color: tab.selected ? ArenaTheme.accent : ArenaTheme.line
            }
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: ArenaTheme.focusLineWidth
                border.color: ArenaTheme.accent
                visible: tab.activeFocus
                radius: ArenaTheme.space2
            }
            TapHandler { onTapped: tabs.chosen(tab.modelData.key) }
        }
    }
}
