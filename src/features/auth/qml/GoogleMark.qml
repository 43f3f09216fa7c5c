import QtQuick
import Velmarisa.Auth

// Google's multicoloured "G", drawn: four arcs of a ring (red top, yellow left, green bottom, blue right)
// and the blue bar into the middle.
Canvas {
    id: mark

    property real size: 20
    // Google's brand colours belong to its mark, not to our theme: they stay here and never change with it.
    readonly property color brandRed: "#EA4335"
    readonly property color brandYellow: "#FBBC05"
    readonly property color brandGreen: "#34A853"
    readonly property color brandBlue: "#4285F4"

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const c = width / 2
        const stroke = width * 0.2
        const r = width / 2 - stroke / 2
        const deg = Math.PI / 180
        ctx.lineWidth = stroke
        ctx.lineCap = "butt"
        const arc = function(colour, from, to) {
            ctx.beginPath()
            ctx.strokeStyle = colour
            ctx.arc(c, c, r, from * deg, to * deg, false)
            ctx.stroke()
        }
        arc(mark.brandRed, -140, -42)
        arc(mark.brandYellow, 140, 220)
        arc(mark.brandGreen, 42, 140)
        arc(mark.brandBlue, 0, 42)
        ctx.fillStyle = mark.brandBlue
        ctx.fillRect(c - stroke * 0.1, c - stroke / 2, r + stroke / 2 + stroke * 0.1, stroke)
    }
    onWidthChanged: requestPaint()
}
