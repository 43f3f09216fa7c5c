pragma ComponentBehavior: Bound

import QtQuick
import Velmarisa.Design
import Velmarisa.Tournaments

// The ring of the lobby: the time left until the start and the participants. The gradient ring turns once
// every 12 seconds unless animations are reduced.
Item {
    id: countdown

    property string timeText: "00:00:00"
    property string accessibleLabel
    property int participantCount: 0
    property string capacity: "—"
    property real size: 224
    property bool largeText: true

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleLabel

    Canvas {
        id: ring
        objectName: "countdownRing"
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const centre = width / 2
            const stroke = Math.max(6, width * 0.045)
            const gradient = context.createConicalGradient(centre, centre, 0)
            gradient.addColorStop(0, ArenaTheme.accent)
            gradient.addColorStop(0.35, ArenaTheme.countdownBlue)
            gradient.addColorStop(0.7, ArenaTheme.secondary)
            gradient.addColorStop(1, ArenaTheme.accent)
            context.lineWidth = stroke
            context.strokeStyle = gradient
            context.beginPath()
            context.arc(centre, centre, centre - stroke, 0, 2 * Math.PI)
            context.stroke()
        }
        onWidthChanged: requestPaint()

        RotationAnimator on rotation {
            objectName: "ringTurn"
            from: 0
            to: 360
            duration: 12000
            loops: Animation.Infinite
            running: ArenaTheme.animationsEnabled
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: countdown.size * 0.09
        radius: width / 2
        color: ArenaTheme.alpha(ArenaTheme.surface, 0.85)
    }

    Column {
        anchors.centerIn: parent
        spacing: countdown.size * 0.012
        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ожидаем начала"
            color: ArenaTheme.mutedText
            font.pixelSize: countdown.largeText ? ArenaTheme.smallBodySize : ArenaTheme.captionSize
        }
        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ДО НАЧАЛА"
            color: ArenaTheme.accent
            font.pixelSize: countdown.largeText ? ArenaTheme.smallLabelSize : ArenaTheme.microSize
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.5
        }
        // Each figure in a cell of the same width, so that the time does not shift as it counts down.
        Row {
            id: time
            objectName: "countdownTime"
            readonly property string text: countdown.timeText
            readonly property real pixelSize: countdown.size * (countdown.largeText ? 0.16 : 0.14)
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: time.text.split("")
                K4Text {
                    required property string modelData
                    width: modelData === ":" ? time.pixelSize * 0.32 : time.pixelSize * 0.62
                    text: modelData
                    color: ArenaTheme.text
                    font.pixelSize: time.pixelSize
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
        K4Text {
            objectName: "countdownParticipants"
            anchors.horizontalCenter: parent.horizontalCenter
            text: countdown.participantCount + " / " + countdown.capacity
            color: ArenaTheme.text
            font.pixelSize: countdown.largeText ? ArenaTheme.largeBodySize : ArenaTheme.smallBodySize
            font.weight: Font.Bold
        }
        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "участников"
            color: ArenaTheme.mutedText
            font.pixelSize: countdown.largeText ? ArenaTheme.smallLabelSize : ArenaTheme.microSize
        }
    }
}
