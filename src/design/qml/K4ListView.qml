import QtQuick
import Velmarisa.Design

// A list that scrolls as one with its header. Until the reader scrolls, it stays at the top while the header
// grows with content that arrives after the first layout.
ListView {
    property bool readerScrolled: false
    // Leaves a blank band after the last row.
    property bool endSpace: false

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    footer: endSpace ? endSpacer : null
    onMovementStarted: readerScrolled = true
    onOriginYChanged: if (!readerScrolled) positionViewAtBeginning()

    Component {
        id: endSpacer
        Item {
            width: ListView.view.width
            height: ArenaTheme.space12
        }
    }
}
