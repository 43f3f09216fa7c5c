import QtQuick
import QtQuick.Controls
import Velmarisa.Design

// A box that confirms one statement, with an optional hint under its text. It does not tick itself: a press
// asks its owner (clicked), whose model says whether it is ticked. Space presses it.
AbstractButton {
    id: box

    property string hint

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: Math.max(ArenaTheme.controlHeight, texts.implicitHeight + 2 * ArenaTheme.space3)
    implicitWidth: mark.width + ArenaTheme.space6 + texts.implicitWidth
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.description: hint
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (enabled) box.clicked()
    Accessible.onPressAction: if (enabled) box.clicked()

    contentItem: Item {
        Rectangle {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            width: ArenaTheme.smallIconSize + ArenaTheme.space1
            height: width
            radius: ArenaTheme.space2
            color: box.checked ? ArenaTheme.accent : "transparent"
            opacity: box.enabled ? 1 : 0.45
            border.width: box.activeFocus ? ArenaTheme.focusLineWidth * 2 : ArenaTheme.focusLineWidth
            border.color: box.checked || box.activeFocus ? ArenaTheme.accent : ArenaTheme.mutedText
            K4Icon {
                anchors.centerIn: parent
                visible: box.checked
                name: "check"
                size: ArenaTheme.smallIconSize - ArenaTheme.space2
                color: ArenaTheme.textOnAccent
            }
        }
        Column {
            id: texts
            anchors.left: mark.right
            anchors.leftMargin: ArenaTheme.space6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: ArenaTheme.space1
            K4Text {
                width: parent.width
                text: box.text
                color: box.enabled ? ArenaTheme.text : ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            K4Text {
                width: parent.width
                visible: box.hint.length > 0
                text: box.hint
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
        }
    }
}
