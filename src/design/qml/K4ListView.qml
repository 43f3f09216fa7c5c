import QtQuick

// A list that scrolls as one with its header. Until the reader scrolls, it stays at the top while the header
// grows with content that arrives after the first layout.
ListView {
    property bool readerScrolled: false

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    onMovementStarted: readerScrolled = true
    onOriginYChanged: if (!readerScrolled) positionViewAtBeginning()
}
