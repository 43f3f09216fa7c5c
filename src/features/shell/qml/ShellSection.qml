import QtQuick
import Velmarisa.Design

// A section of the shell's StackLayout: made from its file when first shown, then kept alive while hidden, so
// that its state and scroll position persist.
K4PageLoader {
    id: section

    // The shell shows this section now. Set from the shell's model rather than read from StackLayout's
    // attached property: Qt 6.4 never frees that attached object.
    required property bool shown

    active: section.shown || section.item !== null
}
