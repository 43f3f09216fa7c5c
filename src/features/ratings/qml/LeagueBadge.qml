import QtQuick
import Velmarisa.Design
import Velmarisa.Ratings

// The league picture in a square of `size`; an outlined hexagon when the league has no picture or it cannot
// be loaded.
Item {
    id: badge

    property var badgeKey: null
    property var leagueCode: null
    property real size: 48
    readonly property string asset: LeagueVocabulary.leagueBadgeAsset(badgeKey, leagueCode)
    readonly property bool showsPicture: picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: LeagueVocabulary.publicLeagueName(leagueCode)

    Image {
        id: picture
        objectName: "leagueBadgePicture"
        anchors.fill: parent
        source: badge.asset.length > 0 ? "qrc:/" + badge.asset : ""
        sourceSize: Qt.size(badge.size * 2, badge.size * 2)
        fillMode: Image.PreserveAspectFit
        visible: badge.showsPicture
        asynchronous: false
    }
    Canvas {
        objectName: "leagueBadgeFallback"
        anchors.fill: parent
        anchors.margins: badge.size * 0.12
        visible: !badge.showsPicture
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const line = Math.max(1.5, badge.size / 24)
            const radius = Math.min(width, height) / 2 - line
            context.strokeStyle = ArenaTheme.mutedText
            context.lineWidth = line
            context.lineJoin = "round"
            context.beginPath()
            for (let corner = 0; corner < 6; ++corner) {
                const angle = Math.PI / 3 * corner - Math.PI / 2
                const x = width / 2 + radius * Math.cos(angle)
                const y = height / 2 + radius * Math.sin(angle)
                if (corner === 0)
                    context.moveTo(x, y)
                else
                    context.lineTo(x, y)
            }
            context.closePath()
            context.stroke()
        }
    }
}
