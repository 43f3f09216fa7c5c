pragma ComponentBehavior: Bound

import QtQuick
import Velmarisa.Design

// A card of profile rows, each {title, detail, icon, danger, objectName, open}; pressing a row calls its
// `open`.
K4Card {
    id: card

    required property var links
    // Thin lines between the rows.
    property bool dividers: false

    implicitHeight: rows.implicitHeight + 2 * padding
    padding: ArenaTheme.space5

    Column {
        id: rows
        width: parent.width
        Repeater {
            model: card.links
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: rows.width
                Rectangle {
                    visible: card.dividers && entry.index > 0
                    width: parent.width
                    height: 1
                    color: ArenaTheme.line
                }
                ProfileRow {
                    objectName: entry.modelData.objectName
                    width: parent.width
                    iconName: entry.modelData.icon
                    title: entry.modelData.title
                    detail: entry.modelData.detail || ""
                    danger: entry.modelData.danger || false
                    onClicked: entry.modelData.open()
                }
            }
        }
    }
}
