import QtQuick
import Velmarisa

// Body text of the theme.
Text {
    color: ArenaTheme.text
    font.family: ArenaTheme.fontFamily
    font.pixelSize: ArenaTheme.bodySize
    lineHeight: 1.35
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
}
