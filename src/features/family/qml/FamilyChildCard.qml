import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One child of the family screen: the name, what the card leads to (or the restriction), a chevron.
K4Card {
    id: card
    objectName: "familyChild_" + childId

    required property string childId
    required property string displayName
    required property string detail
    required property bool restricted

    tappable: true
    implicitHeight: row.implicitHeight + 2 * padding
    Accessible.role: Accessible.Button
    Accessible.name: displayName + ". " + detail

    RowLayout {
        id: row
        width: parent.width
        spacing: ArenaTheme.space6
        K4Icon { name: "child_care"; size: ArenaTheme.iconSize; color: ArenaTheme.accent }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            K4Text {
                Layout.fillWidth: true
                text: card.displayName
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: card.detail
                color: card.restricted ? ArenaTheme.warning : ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
            }
        }
        K4Icon { name: "chevron_right"; size: ArenaTheme.smallIconSize; color: ArenaTheme.mutedText }
    }
}
