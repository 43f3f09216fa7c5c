import QtQuick
import QtQuick.Controls
import Velmarisa
import Velmarisa.Core

// Shows a navigator's pages: the first page, and every page the navigator opens above it. Nothing else
// pushes or pops here.
StackView {
    id: view

    required property Navigator navigator

    Connections {
        target: view.navigator
        function onPushRequested(page, properties) { view.push(page, properties) }
        function onReplaceRequested(page, properties) { view.replace(view.currentItem, page, properties) }
        function onPopRequested(toFirst) {
            if (toFirst)
                view.pop(null)
            else
                view.pop()
        }
    }
}
