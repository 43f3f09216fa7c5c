import QtQuick
import Velmarisa.Design

// A round player avatar: the avatar key's picture, or the built-in picture chosen by `seed`.
Item {
    id: avatar

    property int seed: 0
    property real size: 48
    property string avatarKey
    // The service's address, for uploaded photos.
    property url apiBaseUrl
    // A picture shown in place of the avatar: a photo chosen but not uploaded yet.
    property string pictureSource

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // The software renderer has no shader effects: there the picture is shown unclipped rather than not at all.
    readonly property bool canClip: GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: picture
        anchors.fill: parent
        visible: !avatar.canClip

        Image {
            anchors.fill: parent
            visible: avatar.pictureSource.length > 0
            source: avatar.pictureSource
            sourceSize.width: avatar.size * 2; sourceSize.height: avatar.size * 2
            fillMode: Image.PreserveAspectCrop
            smooth: true
        }
        ProfileAvatarImage {
            anchors.fill: parent
            visible: avatar.pictureSource.length === 0 && avatar.avatarKey.length > 0
            avatarKey: avatar.avatarKey
            apiBaseUrl: avatar.apiBaseUrl
            size: avatar.size
        }
        Image {
            anchors.centerIn: parent
            width: avatar.size
            height: avatar.size
            scale: ProfileAvatars.fallbackScale(avatar.seed)
            visible: avatar.pictureSource.length === 0 && avatar.avatarKey.length === 0
            source: visible ? ProfileAvatars.fallbackSource(avatar.seed) : ""
            sourceSize.width: avatar.size * 3; sourceSize.height: avatar.size * 3
            fillMode: Image.PreserveAspectCrop
            smooth: true
            mipmap: true
        }
    }
    K4RoundClip {
        anchors.fill: parent
        visible: avatar.canClip
        source: picture
    }
}
