pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Gameplay

// Topics and their questions: one row per topic, one cell per question, coloured by how it went.
ColumnLayout {
    id: grid

    required property GamePackageProgress model

    spacing: ArenaTheme.space3
    visible: model.visible

    RowLayout {
        Layout.fillWidth: true
        K4Text {
            Layout.fillWidth: true
            text: grid.model.title
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallLabelSize
            font.weight: Font.Bold
            font.capitalization: Font.AllUppercase
        }
        K4Text {
            objectName: "progressCount"
            text: grid.model.countText
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallLabelSize
            font.weight: Font.Bold
        }
    }

    ListView {
        id: rows
        objectName: "progressRows"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(count, grid.model.visibleRows) * grid.model.rowHeight
        onWidthChanged: grid.model.width = width
        Component.onCompleted: grid.model.width = width
        clip: true
        interactive: count > grid.model.visibleRows
        boundsBehavior: Flickable.StopAtBounds
        model: grid.model.rows
        ScrollBar.vertical: ScrollBar { policy: rows.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        delegate: Item {
            id: row
            required property var modelData
            width: rows.width
            height: grid.model.rowHeight

            K4Text {
                id: topic
                width: grid.model.labelWidth
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.topic
                color: ArenaTheme.text
                font.pixelSize: grid.model.compact ? ArenaTheme.captionSize : ArenaTheme.smallLabelSize
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                anchors.left: topic.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: grid.model.gap
                Repeater {
                    model: row.modelData.cells
                    Rectangle {
                        id: cell
                        required property var modelData
                        readonly property color tone: {
                            switch (modelData.tone) {
                            case "current": return ArenaTheme.warning
                            case "correct": return ArenaTheme.accent
                            case "incorrect": return ArenaTheme.error
                            case "noAnswer": return ArenaTheme.warning
                            default: return ArenaTheme.mutedText
                            }
                        }
                        width: grid.model.cellWidth
                        height: grid.model.cellHeight
                        radius: 7
                        color: modelData.tone === "current" ? ArenaTheme.alpha(tone, 0.22)
                               : modelData.tone === "upcoming" ? "transparent" : ArenaTheme.alpha(tone, 0.1)
                        border.width: 1
                        border.color: ArenaTheme.alpha(tone, modelData.tone === "upcoming" ? 0.3 : 0.8)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.accessibleText
                        ToolTip.visible: hover.hovered
                        ToolTip.text: modelData.tooltip
                        ToolTip.delay: 400
                        HoverHandler { id: hover }
                        K4Text {
                            anchors.centerIn: parent
                            width: parent.width - 2
                            text: cell.modelData.text
                            color: cell.modelData.tone === "upcoming" ? ArenaTheme.mutedText : cell.tone
                            font.pixelSize: grid.model.compact ? ArenaTheme.microSize : ArenaTheme.smallLabelSize
                            font.weight: Font.Bold
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
