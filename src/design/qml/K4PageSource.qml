import QtQuick

// A page that a K4PageLoader makes from its own file: the file's address, absolute (Qt.resolvedUrl), and the
// properties the page is made with, its required ones among them. A property that should follow a value
// after the page is made is given as Qt.binding().
QtObject {
    property url url
    property var properties: ({})
}
