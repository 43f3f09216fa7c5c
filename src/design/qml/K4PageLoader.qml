import QtQuick
import Velmarisa.Design

// Shows the chosen page, made from its file only when it is chosen: a view that names its pages through
// K4PageSources compiles none of them until one is shown. Choosing another page, or changing the chosen
// one's file or properties, makes it anew; while `active` is false the choice is kept and nothing is made.
Loader {
    id: loader

    property K4PageSource page: null

    function show() {
        // A loader keeps the page it has when asked for the same file again, even with other properties.
        loader.source = ""
        if (loader.page)
            loader.setSource(loader.page.url, loader.page.properties)
    }

    onPageChanged: loader.show()

    Connections {
        target: loader.page
        function onUrlChanged() { loader.show() }
        function onPropertiesChanged() { loader.show() }
    }
}
