import QtQuick
import Velmarisa.Design

// The picture of an avatar key: a catalogue picture, or an uploaded photo fetched without a token. The
// catalogue picture stands in while the photo loads and when it cannot be loaded.
Item {
    id: avatar

    property string avatarKey
    property real size: 48
    // The service's address; without one no photo is fetched.
    property url apiBaseUrl

    readonly property string photoUrl: String(apiBaseUrl).length > 0
                                       ? ProfileAvatars.uploadedPhotoUrl(avatarKey, apiBaseUrl)
                                       : ""

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        anchors.fill: parent
        visible: photo.status !== Image.Ready
        source: ProfileAvatars.catalogueSource(avatar.avatarKey)
        sourceSize.width: avatar.size * 2; sourceSize.height: avatar.size * 2
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: true
    }
    Image {
        id: photo
        objectName: "uploadedPhoto"
        anchors.fill: parent
        visible: status === Image.Ready
        source: avatar.photoUrl
        sourceSize.width: avatar.size * 2; sourceSize.height: avatar.size * 2
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }
}
