import QtQuick
import QtQuick.Controls
import Velmarisa.Design

// The text input of every screen: filled with the panel colour at 70 %, rounded like the buttons, a leading
// icon, the label above the text once something is typed; accent border when focused, error colour when
// invalid.
TextField {
    id: field

    property string label
    property string iconName
    property bool invalid: false
    // Room on the right for a trailing button.
    property real trailingSpace: 0

    implicitHeight: 56
    leftPadding: iconName.length > 0 ? ArenaTheme.space24 : ArenaTheme.space8
    rightPadding: ArenaTheme.space8 + trailingSpace
    topPadding: text.length > 0 ? ArenaTheme.space11 : 0
    bottomPadding: text.length > 0 ? ArenaTheme.space3 : 0
    verticalAlignment: TextInput.AlignVCenter
    placeholderText: label
    placeholderTextColor: ArenaTheme.mutedText
    color: ArenaTheme.text
    selectionColor: ArenaTheme.alpha(ArenaTheme.accent, 0.4)
    selectedTextColor: ArenaTheme.text
    font.family: ArenaTheme.fontFamily
    font.pixelSize: ArenaTheme.bodySize
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    selectByMouse: true
    activeFocusOnTab: true
    Accessible.name: label

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: ArenaTheme.alpha(ArenaTheme.panel, 0.7)
        border.width: field.activeFocus ? ArenaTheme.focusLineWidth : ArenaTheme.lineWidth
        border.color: field.invalid ? ArenaTheme.error : field.activeFocus ? ArenaTheme.accent : ArenaTheme.line

        K4Icon {
            visible: field.iconName.length > 0
            name: field.iconName
            size: ArenaTheme.smallIconSize
            color: field.activeFocus ? ArenaTheme.accent : ArenaTheme.mutedText
            x: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        K4Text {
            visible: field.text.length > 0
            text: field.label
            color: field.activeFocus ? ArenaTheme.accent : ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.captionSize
            x: field.leftPadding
            y: 7
            Accessible.ignored: true
        }
    }
}
