import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Gameplay

// One answer option: its letter in a circle and its text. Tapping chooses it; the main action sends it.
// Made by a Repeater over the session's options, whose roles fill the required properties.
AbstractButton {
    id: button

    required property string optionKey
    required property string optionText
    required property string letter
    required property bool selected
    // The chosen option of a locked answer.
    required property bool locked
    required property string accessibleName
    property bool compact: false
    readonly property int changeMs: ArenaTheme.animationsEnabled ? 160 : 0
    readonly property color edge: selected ? ArenaTheme.accent : ArenaTheme.line

    text: optionText
    implicitHeight: Math.max(compact ? 46 : 58, content.implicitHeight + (compact ? 14 : 20))
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (enabled) button.clicked()
    Keys.onReturnPressed: if (enabled) button.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: button.selected ? ArenaTheme.alpha(ArenaTheme.accent, 0.14)
                               : button.hovered && button.enabled ? Qt.lighter(ArenaTheme.panel, 1.15)
                                                                   : ArenaTheme.panel
        border.width: button.selected ? 2 : ArenaTheme.lineWidth
        border.color: button.activeFocus ? ArenaTheme.accent : button.edge
        opacity: button.enabled || button.selected ? 1 : 0.6
        Behavior on color { ColorAnimation { duration: button.changeMs } }
        Behavior on border.color { ColorAnimation { duration: button.changeMs } }
    }

    contentItem: RowLayout {
        id: content
        spacing: button.compact ? ArenaTheme.space5 : ArenaTheme.space7
        Rectangle {
            Layout.leftMargin: button.compact ? ArenaTheme.space4 : ArenaTheme.space6
            implicitWidth: button.compact ? 28 : 36
            implicitHeight: implicitWidth
            radius: width / 2
            color: button.selected ? ArenaTheme.accent : "transparent"
            border.width: 1.5
            border.color: button.selected ? ArenaTheme.accent : ArenaTheme.mutedText
            Behavior on color { ColorAnimation { duration: button.changeMs } }
            K4Text {
                anchors.centerIn: parent
                text: button.letter
                color: button.selected ? ArenaTheme.textOnAccent : ArenaTheme.text
                font.pixelSize: button.compact ? ArenaTheme.smallBodySize : ArenaTheme.bodySize
                font.weight: Font.ExtraBold
            }
        }
        K4Text {
            Layout.fillWidth: true
            text: button.optionText
            color: ArenaTheme.text
            font.pixelSize: button.compact ? ArenaTheme.middleBodySize : ArenaTheme.largeBodySize
            font.weight: button.selected ? Font.Bold : Font.Medium
            wrapMode: Text.WordWrap
        }
        K4Icon {
            objectName: "optionMark"
            Layout.rightMargin: button.compact ? ArenaTheme.space5 : ArenaTheme.space7
            name: button.locked ? "lock" : "check_circle"
            size: button.compact ? 18 : 22
            color: ArenaTheme.accent
            opacity: button.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: button.changeMs } }
        }
    }
}
