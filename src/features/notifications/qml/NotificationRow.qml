import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// One notification: its category icon, the title (bold while unread), the body, and the tag "НОВОЕ" while
// unread. Tab reaches it; Enter, Return and Space open it.
AbstractButton {
    id: row

    property string title
    property string body
    property string iconName
    property bool unread: false
    // "Непрочитанное уведомление. …" or "Прочитанное уведомление. …".
    property string accessibleName

    horizontalPadding: ArenaTheme.space7
    verticalPadding: ArenaTheme.space7
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) row.clicked()
    Keys.onReturnPressed: if (enabled) row.clicked()
    Keys.onEnterPressed: if (enabled) row.clicked()

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: row.hovered && row.enabled ? ArenaTheme.alpha(ArenaTheme.accent, 0.06) : "transparent"
        border.width: row.activeFocus ? 2 : 0
        border.color: ArenaTheme.accent
    }
    contentItem: RowLayout {
        spacing: ArenaTheme.space7

        K4Icon {
            Layout.alignment: Qt.AlignTop
            name: row.iconName
            size: ArenaTheme.iconSize
            color: row.unread ? ArenaTheme.accent : ArenaTheme.mutedTextLight
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            K4Text {
                Layout.fillWidth: true
                text: row.title
                font.pixelSize: ArenaTheme.bodySize
                font.weight: row.unread ? Font.Bold : Font.Medium
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            K4Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.body
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
        }
        Rectangle {
            Layout.alignment: Qt.AlignTop
            visible: row.unread
            implicitWidth: tag.implicitWidth + 2 * ArenaTheme.space4
            implicitHeight: tag.implicitHeight + 2 * ArenaTheme.space1
            radius: height / 2
            color: ArenaTheme.alpha(ArenaTheme.accent, 0.14)
            Accessible.ignored: true
            K4Text {
                id: tag
                anchors.centerIn: parent
                text: "НОВОЕ"
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.captionSize
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.8
                Accessible.ignored: true
            }
        }
    }
}
