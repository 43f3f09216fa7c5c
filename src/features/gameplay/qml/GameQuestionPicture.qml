import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Gameplay

// The question's picture, fetched with the player's token, at 32 : 17 with rounded corners.
Item {
    id: picture

    required property url source
    required property string token
    required property SessionContext session

    implicitHeight: width * 17 / 32

    GamePictureLoader {
        id: loader
        session: picture.session
        url: picture.source
        token: picture.token
    }
    GamePictureItem {
        id: image
        objectName: "questionPicture"
        anchors.fill: parent
        radius: 18
        bytes: loader.data
        visible: loader.status === GamePictureLoader.Ready && valid
        onBytesChanged: if (loader.status === GamePictureLoader.Ready && !valid) loader.markUndecodable()
        Accessible.role: Accessible.Graphic
        Accessible.name: "Иллюстрация к вопросу"
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        visible: !image.visible
        color: ArenaTheme.panel
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line
        Column {
            anchors.centerIn: parent
            spacing: ArenaTheme.space4
            K4Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: loader.status === GamePictureLoader.Failed ? "broken_image" : "image"
                size: 30
                color: ArenaTheme.mutedText
            }
            K4Text {
                objectName: "pictureUnavailable"
                visible: loader.status === GamePictureLoader.Failed
                text: "Иллюстрация недоступна"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
            }
        }
    }
}
