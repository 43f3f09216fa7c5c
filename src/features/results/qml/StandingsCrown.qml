import QtQuick
import QtQuick.Shapes
import Velmarisa.Design
import Velmarisa.Results

// The leader's crown beside place 1.
Shape {
    antialiasing: true
    id: crown

    property real size: 14
    property color colour: ArenaTheme.warning

    implicitWidth: size
    implicitHeight: size * 0.8
    Accessible.ignored: true

    ShapePath {
        fillColor: crown.colour
        strokeColor: "transparent"
        startX: 0; startY: crown.height * 0.25
        PathLine { x: crown.width * 0.3; y: crown.height * 0.55 }
        PathLine { x: crown.width * 0.5; y: 0 }
        PathLine { x: crown.width * 0.7; y: crown.height * 0.55 }
        PathLine { x: crown.width; y: crown.height * 0.25 }
        PathLine { x: crown.width * 0.88; y: crown.height }
        PathLine { x: crown.width * 0.12; y: crown.height }
        PathLine { x: 0; y: crown.height * 0.25 }
    }
}
