import QtQuick
import Velmarisa.Design
import QtQuick.Controls

// The full-width primary action. Blue-to-violet gradient; the energetic orange-to-green one marks actions that
// take the player into a game. Disabled: no gradient, panel background, muted label.
AbstractButton {
    id: action

    property string label
    property string iconName
    property bool energetic: false
    property bool large: false

    text: action.label
    implicitHeight: large ? 64 : 50
    implicitWidth: Math.max(200, content.implicitWidth + 40)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: action.label
    Accessible.role: Accessible.Button
    Accessible.onPressAction: action.clicked()
    Keys.onReturnPressed: if (enabled) action.clicked()
    Keys.onEnterPressed: if (enabled) action.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: ArenaTheme.panel
        border.width: action.visualFocus || action.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: action.enabled
            opacity: action.down ? 0.85 : action.hovered ? 0.95 : 1
            gradient: action.energetic ? energeticGradient : standardGradient
        }
        Gradient {
            id: standardGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#0066FF" }
            GradientStop { position: 1; color: "#7B2CBF" }
        }
        Gradient {
            id: energeticGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#FF4500" }
            GradientStop { position: 0.4; color: "#FF8C00" }
            GradientStop { position: 0.8; color: "#80E000" }
            GradientStop { position: 1; color: "#52D800" }
        }
    }

    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            K4Icon {
                name: action.iconName
                visible: action.iconName.length > 0
                size: action.large ? 22 : 20
                color: labelText.color
                anchors.verticalCenter: parent.verticalCenter
            }
            K4Text {
                id: labelText
                text: action.label
                color: action.enabled ? "#FFFFFF" : ArenaTheme.mutedText
                font.pixelSize: action.large ? 16 : 14
                font.weight: Font.ExtraBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
