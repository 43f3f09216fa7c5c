import QtQuick
import Velmarisa.Design

// Every text of the client: the theme's face and colour, shown as plain text (never markup from outside),
// and on the accessibility tree as a label named by its text. Decorative text sets `Accessible.ignored`.
Text {
    color: ArenaTheme.text
    font.family: ArenaTheme.fontFamily
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
