import QtQuick
import QtQuick.Controls
import Velmarisa.Design
import Velmarisa.Auth

// The password input: "Пароль", or "Новый пароль" for a new one; hidden characters until the eye button shows
// them. Enter runs `submitted`.
K4TextField {
    id: field

    property bool newPassword: false
    property bool revealed: false

    signal submitted()

    label: newPassword ? "Новый пароль" : "Пароль"
    iconName: "lock"
    echoMode: revealed ? TextInput.Normal : TextInput.Password
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                      | (revealed ? 0 : Qt.ImhHiddenText)
    trailingSpace: 40
    onAccepted: field.submitted()

    AbstractButton {
        id: eye
        objectName: field.objectName + "Eye"
        readonly property string hint: field.revealed ? "Скрыть пароль" : "Показать пароль"
        width: 40
        height: 40
        anchors.right: parent.right
        anchors.rightMargin: ArenaTheme.space4
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: hint
        Accessible.onPressAction: eye.clicked()
        Keys.onReturnPressed: eye.clicked()
        Keys.onSpacePressed: eye.clicked()
        ToolTip.visible: hovered
        ToolTip.text: hint
        ToolTip.delay: 600
        onClicked: field.revealed = !field.revealed

        background: Rectangle {
            radius: width / 2
            color: eye.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.1) : "transparent"
            border.width: eye.activeFocus ? 2 : 0
            border.color: ArenaTheme.accent
        }
        contentItem: K4Icon {
            name: field.revealed ? "visibility_off" : "visibility"
            size: ArenaTheme.smallIconSize
            color: ArenaTheme.mutedText
        }
    }
}
