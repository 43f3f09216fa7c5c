import QtQuick
import Velmarisa.Design

// The intro flight: the bird flies in from the left, hovers while the name appears, and leaves to the right
// and upwards. Without animations it ends right after the first frame.
Item {
    id: intro

    property real t: 0
    readonly property real enter: easeOutCubic(clamp01(t / 0.36))
    readonly property real exit: easeInCubic(clamp01((t - 0.69) / 0.31))
    readonly property real fade: clamp01((t - 0.28) / 0.15)

    signal done()

    function clamp01(x) { return Math.max(0, Math.min(1, x)) }
    function easeOutCubic(x) { return 1 - Math.pow(1 - x, 3) }
    function easeInCubic(x) { return x * x * x }

    objectName: "authIntro"

    AuthOrvelImage {
        id: bird
        size: 280
        flapping: true
        x: (intro.width - width) / 2 + intro.width * (intro.enter - 1 + intro.exit)
        y: (intro.height - height) / 2 - 40 + 35 * (1 - intro.enter) - 90 * intro.exit
        rotation: (-0.12 * (1 - intro.enter) - 0.16 * intro.exit) * 180 / Math.PI
        onReady: if (ArenaTheme.animationsEnabled && !timeline.running && intro.t === 0) timeline.start()
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: (intro.height - bird.size) / 2 - 40 + bird.size + 24
        spacing: 8
        opacity: intro.fade * (1 - intro.exit)

        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ВЕЛМАРИСА"
            color: ArenaTheme.text
            font.pixelSize: 28
            font.weight: Font.Black
            font.letterSpacing: 4
        }
        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ваш следующий полёт — к победе"
            color: ArenaTheme.mutedTextLight
            font.pixelSize: 16
        }
    }

    NumberAnimation {
        id: timeline
        target: intro
        property: "t"
        from: 0
        to: 1
        duration: 3600
        onFinished: intro.done()
    }

    // Without animations the intro is over as soon as it has been shown.
    Timer {
        interval: 0
        running: !ArenaTheme.animationsEnabled
        onTriggered: intro.done()
    }
}
