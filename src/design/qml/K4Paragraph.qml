import QtQuick
import Velmarisa.Design

// Body text of the theme: wrapped, with the body's size and line height.
K4Text {
    font.pixelSize: ArenaTheme.bodySize
    lineHeight: 1.35
    wrapMode: Text.WordWrap
}
