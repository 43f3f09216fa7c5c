pragma ComponentBehavior: Bound

import QtQuick
import Velmarisa.Design
import Velmarisa.Gameplay

// The seconds left to answer, in figures of equal width; red from 10 seconds down.
Rectangle {
    id: badge

    required property int seconds
    property string accessibleLabel: "Осталось " + seconds + " секунд"
    readonly property bool urgent: seconds <= 10
    readonly property color tone: urgent ? ArenaTheme.error : ArenaTheme.accent

    implicitWidth: figures.implicitWidth + 20
    implicitHeight: 30
    radius: height / 2
    color: ArenaTheme.alpha(tone, 0.14)
    border.width: ArenaTheme.lineWidth
    border.color: ArenaTheme.alpha(tone, 0.6)
    // Announced on every change while time runs short.
    Accessible.role: urgent ? Accessible.AlertMessage : Accessible.StaticText
    Accessible.name: accessibleLabel

    TextMetrics {
        id: digit
        font: unit.font
        text: "0"
    }
    Row {
        id: figures
        anchors.centerIn: parent
        Repeater {
            model: String(badge.seconds).split("")
            K4Text {
                required property string modelData
                width: digit.advanceWidth
                text: modelData
                color: badge.tone
                font: unit.font
                horizontalAlignment: Text.AlignHCenter
                Accessible.ignored: true
            }
        }
        K4Text {
            id: unit
            text: "с"
            color: badge.tone
            font.pixelSize: ArenaTheme.bodySize
            font.weight: Font.ExtraBold
            Accessible.ignored: true
        }
    }
}
