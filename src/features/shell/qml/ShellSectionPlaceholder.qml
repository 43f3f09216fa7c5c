import QtQuick
import QtQuick.Controls
import Velmarisa.Design
import Velmarisa.Shell

// A section whose screens are not built yet: its title and a state block, in a scrolling page.
K4Page {
    id: section

    property string iconName
    // An action that leads on to what is already built there; none when empty.
    property string actionLabel

    signal action()

    Flickable {
        objectName: "sectionScroll"
        anchors.fill: parent
        contentHeight: Math.max(height, 900)
        clip: true
        ScrollBar.vertical: ScrollBar {}

        K4State {
            width: parent.width
            height: section.height - 80
            iconName: section.iconName
            title: section.title
            message: "Этот раздел скоро откроется."
            hasAction: section.actionLabel.length > 0
            actionLabel: section.actionLabel
            onAction: section.action()
        }
    }
}
