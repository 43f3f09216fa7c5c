import QtQuick
import Qt5Compat.GraphicalEffects

// `source` (an item its owner keeps hidden) cut to the circle that fills this item.
// Debian's Qt 5 compatibility module ships without the type description of its private part, so the QML
// linter cannot follow this file's import: the file is left out of the lint (see CMakeLists.txt) and holds
// nothing but the effect.
Item {
    id: clip

    property Item source

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: width / 2
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: clip.source
        maskSource: mask
    }
}
