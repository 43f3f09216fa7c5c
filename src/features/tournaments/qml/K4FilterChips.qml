import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa

// A heading and one choice among chips; `choices` is a list of {code, name}.
ColumnLayout {
    id: group

    property string heading
    property var choices: []
    property string selected

    spacing: 8

    K4Paragraph {
        text: group.heading
        font.weight: Font.Bold
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: group.choices
            AbstractButton {
                id: chip
                required property var modelData
                readonly property bool chosen: modelData.code === group.selected
                objectName: "chip-" + modelData.code
                implicitHeight: 36
                implicitWidth: label.implicitWidth + 28
                checkable: false
                Accessible.name: modelData.name
                Accessible.checked: chosen
                onClicked: group.selected = modelData.code
                background: Rectangle {
                    radius: 18
                    color: chip.chosen ? ArenaTheme.alpha(ArenaTheme.accent, 0.18) : ArenaTheme.panel
                    border.width: chip.activeFocus ? 2 : 1
                    border.color: chip.chosen ? ArenaTheme.accent : ArenaTheme.line
                }
                contentItem: K4Paragraph {
                    id: label
                    text: chip.modelData.name
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: ArenaTheme.middleBodySize
                    font.weight: chip.chosen ? Font.Bold : Font.Normal
                    color: chip.chosen ? ArenaTheme.accent : ArenaTheme.text
                }
            }
        }
    }
}
