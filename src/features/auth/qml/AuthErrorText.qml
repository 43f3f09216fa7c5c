import QtQuick
import Velmarisa.Design
import Velmarisa.Auth

// The message under the inputs, in the error colour; takes no room when there is none.
K4Paragraph {
    objectName: "authError"
    visible: text.length > 0
    color: ArenaTheme.error
    font.pixelSize: ArenaTheme.middleBodySize
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
