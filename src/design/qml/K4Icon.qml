import QtQuick
import Velmarisa.Design

// One glyph of the icon font, named by its ligature (e.g. "cloud_off").
Text {
    property string name
    property int size: 24

    text: name
    color: ArenaTheme.text
    font.family: ArenaTheme.iconFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
