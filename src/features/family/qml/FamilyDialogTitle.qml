import QtQuick
import Velmarisa.Design

// The heading of a family dialog.
K4Text {
    font.pixelSize: ArenaTheme.sectionSize
    font.weight: Font.ExtraBold
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
