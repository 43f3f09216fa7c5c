import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// A section of the shell's StackLayout: made from its file when first shown, then kept alive while hidden, so
// that its state and scroll position persist.
K4PageLoader {
    id: section

    // The shell shows this section now.
    readonly property bool shown: section.StackLayout.isCurrentItem

    active: section.shown || section.item !== null
}
