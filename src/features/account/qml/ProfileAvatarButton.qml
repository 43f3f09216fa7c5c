import QtQuick
import QtQuick.Controls
import Velmarisa.Design

// The player's avatar as a round button: pressing it changes the photo.
AbstractButton {
    id: button

    property string avatarKey
    // The service's address, for an uploaded photo.
    property url apiBaseUrl
    property real size: 60

    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: "Изменить фото профиля"
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: button.activeFocus || button.hovered ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: K4PlayerAvatar {
        size: button.size
        avatarKey: button.avatarKey
        apiBaseUrl: button.apiBaseUrl
    }
}
