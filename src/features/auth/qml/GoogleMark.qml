import QtQuick
import Velmarisa.Auth

// Google's multicoloured "G", drawn: four arcs of a ring (red top, yellow left, green bottom, blue right)
// and the blue bar into the middle.
Canvas {
    id: mark

    property real size: 20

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
        arc("#EA4335", -140, -42)
        arc("#FBBC05", 140, 220)
        arc("#34A853", 42, 140)
        arc("#4285F4", 0, 42)
        ctx.fillStyle = "#4285F4"
        ctx.fillRect(c - stroke * 0.1, c - stroke / 2, r + stroke / 2 + stroke * 0.1, stroke)
    }
    onWidthChanged: requestPaint()
}
