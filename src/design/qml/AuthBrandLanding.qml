import QtQuick
import Velmarisa.Design

// The brand mark of the login card: the mascot lands from the upper left, then the name below it.
Column {
    id: brand

    property real progress: ArenaTheme.animationsEnabled ? 0 : 1
    readonly property real e: 1 - Math.pow(1 - progress, 3)

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: "Велмариса"

    Item {
        width: 190
        height: 150
        anchors.horizontalCenter: parent.horizontalCenter

        AuthOrvelImage {
            id: bird
            size: 150
            flapping: brand.progress < 1
            anchors.centerIn: parent
            transform: Translate {
                x: -(brand.Window.width > 0 ? brand.Window.width : 1366) * (1 - brand.e)
                y: -75 * (1 - brand.e)
            }
            rotation: 0.18 * (1 - brand.e) * 180 / Math.PI
            scale: 1 + 0.25 * (1 - brand.e)
            Accessible.ignored: true
            onReady: if (ArenaTheme.animationsEnabled && brand.progress === 0) landing.start()
        }
    }
    K4Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "ВЕЛМАРИСА"
        color: ArenaTheme.text
        font.pixelSize: 12
        font.weight: Font.Black
        font.letterSpacing: 3.2
        Accessible.ignored: true
    }

    NumberAnimation {
        id: landing
        target: brand
        property: "progress"
        from: 0
        to: 1
        duration: 1100
    }
}
