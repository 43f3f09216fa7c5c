import QtQuick
import Velmarisa.Design

// Shows the chosen page, made from its file only when it is chosen: a view that names its pages through
// K4PageSources compiles none of them until one is shown. Choosing another page, or changing the chosen
// one's file or properties, makes it anew; while `active` is false the choice is kept and nothing is made.
Loader {
    id: loader

    property K4PageSource page: null
    // While the view that holds this loader is being made, its sources' properties may not be evaluated yet:
    // the first page is made once everything around it is complete.
    property bool complete: false

    function show() {
        if (loader.page)
            loader.setSource(loader.page.url, loader.page.properties)
        else
            loader.source = ""
    }

    onPageChanged: if (loader.complete) loader.show()
    Component.onCompleted: {
        loader.complete = true
        loader.show()
    }

    Connections {
        target: loader.page
        enabled: loader.complete
        function onUrlChanged() { loader.show() }
        function onPropertiesChanged() { loader.show() }
    }
}
