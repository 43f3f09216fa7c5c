import QtQuick
import Velmarisa.Design

// A section heading with space above it.
K4Paragraph {
    topPadding: 18
    bottomPadding: 6
    font.pixelSize: ArenaTheme.sectionSize
    font.weight: Font.ExtraBold
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.Heading
}
