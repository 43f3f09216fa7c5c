import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// One row of the profile's cards: an optional icon, a title with a muted line (or a value) under it, and a
// chevron. Tab reaches it; Enter, Return and Space press it.
AbstractButton {
    id: row

    property string iconName
    property string title
    property string detail
    // Drawn in the danger colour ("Выйти").
    property bool danger: false

    horizontalPadding: ArenaTheme.space4
    verticalPadding: ArenaTheme.space4
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(52, implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: detail.length > 0 ? title + ". " + detail : title
    Accessible.onPressAction: row.clicked()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: row.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.06) : "transparent"
        border.width: row.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: RowLayout {
        id: content
        spacing: ArenaTheme.space7

        K4Icon {
            visible: row.iconName.length > 0
            name: row.iconName
            size: ArenaTheme.iconSize
            color: row.danger ? ArenaTheme.error : ArenaTheme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space1
            K4Text {
                Layout.fillWidth: true
                text: row.title
                color: row.danger ? ArenaTheme.error : ArenaTheme.text
                font.pixelSize: ArenaTheme.bodySize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                visible: row.detail.length > 0
                text: row.detail
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.smallBodySize
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        K4Icon {
            visible: !row.danger
            name: "chevron_right"
            size: ArenaTheme.iconSize
            color: ArenaTheme.mutedText
        }
    }
}
