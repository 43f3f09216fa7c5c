import QtQuick
import Velmarisa.Design
import QtQuick.Controls

// A 48 x 48 icon button. `accessibleName` names it for screen readers and as its tooltip.
AbstractButton {
    id: button

    property string iconName
    property color colour: ArenaTheme.text
    property string accessibleName

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: accessibleName
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: if (enabled) button.clicked()
    ToolTip.visible: hovered && accessibleName.length > 0
    ToolTip.text: accessibleName
    ToolTip.delay: 600

    background: Rectangle {
        radius: width / 2
        color: button.down ? ArenaTheme.alpha(ArenaTheme.accent, 0.18)
                           : button.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.10) : "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: K4Icon {
        name: button.iconName
        size: 23
        color: button.enabled ? button.colour : ArenaTheme.mutedText
    }
}
