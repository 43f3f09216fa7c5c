pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Tournaments

// A heading and one choice among chips; `choices` is a list of {code, name}. The chips only show the
// choice they are given; a click asks for another one through `chosen`, so the owner's state stays the one
// truth (a sheet that resets or reopens moves the highlight with it).
ColumnLayout {
    id: group

    property string heading
    property var choices: []
    property string selected

    signal chosen(string code)

    spacing: ArenaTheme.space4

    K4Paragraph {
        text: group.heading
        font.weight: Font.Bold
    }
    Flow {
        Layout.fillWidth: true
        spacing: ArenaTheme.space4
        Repeater {
            model: group.choices
            AbstractButton {
                id: chip
                required property var modelData
                readonly property bool current: modelData.code === group.selected
                objectName: "chip-" + modelData.code
                implicitHeight: 36
                implicitWidth: label.implicitWidth + 28
                checkable: false
                Accessible.name: modelData.name
                Accessible.checked: current
                onClicked: group.chosen(modelData.code)
                background: Rectangle {
                    radius: 18
                    color: chip.current ? ArenaTheme.alpha(ArenaTheme.accent, 0.18) : ArenaTheme.panel
                    border.width: chip.activeFocus ? 2 : 1
                    border.color: chip.current ? ArenaTheme.accent : ArenaTheme.line
                }
                contentItem: K4Paragraph {
                    id: label
                    text: chip.modelData.name
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: ArenaTheme.middleBodySize
                    font.weight: chip.current ? Font.Bold : Font.Normal
                    color: chip.current ? ArenaTheme.accent : ArenaTheme.text
                }
            }
        }
    }
}
