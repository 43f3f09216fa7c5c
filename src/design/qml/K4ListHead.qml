import QtQuick

// What a list shows above its rows, scrolling with them. It is declared in place, among the ids of the file
// that declares it; the list's header is only an empty slot that carries it, made here, where components are
// not bound to their file (a list cannot make its header from a bound component).
Item {
    id: head

    required property ListView view

    parent: view.headerItem
    width: view.width
    height: childrenRect.height

    Binding {
        target: head.view
        property: "header"
        value: slot
    }

    Component {
        id: slot
        Item {
            width: ListView.view.width
            height: childrenRect.height
        }
    }
}
