pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// The profile's strip of the first three awards; nothing when there are none. "Все →" and the card open
// the whole collection.
ColumnLayout {
    id: preview

    // AwardRows.
    required property var awards

    signal collectionRequested()

    visible: strip.count > 0
    spacing: ArenaTheme.space4

    RowLayout {
        Layout.fillWidth: true
        K4Section { Layout.fillWidth: true; text: "Коллекция наград" }
        K4LinkButton { text: "Все →"; onClicked: preview.collectionRequested() }
    }
    K4Card {
        Layout.fillWidth: true
        tappable: true
        Accessible.name: "Коллекция наград"
        onTapped: preview.collectionRequested()
        // A positioner, not a layout: a layout may keep using delegates a Repeater has deleted.
        Row {
            id: previewRow
            width: parent.width
            spacing: ArenaTheme.space6
            Repeater {
                id: strip
                model: preview.awards
                delegate: ColumnLayout {
                    id: award
                    required property int index
                    required property string title
                    required property string asset
                    required property string previewStatus
                    visible: index < 3
                    width: (previewRow.width - 2 * previewRow.spacing) / 3
                    spacing: ArenaTheme.space2
                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        source: "qrc:/" + award.asset
                        sourceSize.width: 104; sourceSize.height: 124
                        Layout.preferredWidth: 52
                        Layout.preferredHeight: 62
                        fillMode: Image.PreserveAspectFit
                        Accessible.ignored: true
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: award.title
                        font.pixelSize: ArenaTheme.smallBodySize
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                    K4Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: award.previewStatus
                        color: ArenaTheme.accent
                        font.pixelSize: ArenaTheme.smallLabelSize
                    }
                }
            }
        }
    }
}
