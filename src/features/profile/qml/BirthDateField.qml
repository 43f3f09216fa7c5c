import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// The field "Дата рождения": the date or "Не указана" with a calendar icon; pressing it opens the picker.
// A locked field is disabled and says who can correct the date.
ColumnLayout {
    id: field

    property string value
    property bool locked: false

    signal opened()

    spacing: ArenaTheme.space2

    AbstractButton {
        id: button
        Layout.fillWidth: true
        implicitHeight: 56
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: "Дата рождения: " + field.value
        Accessible.description: field.locked ? hint.text : ""
        Accessible.onPressAction: field.opened()
        Keys.onReturnPressed: field.opened()
        Keys.onSpacePressed: field.opened()
        onClicked: field.opened()

        background: Rectangle {
            radius: ArenaTheme.buttonRadius
            color: ArenaTheme.alpha(ArenaTheme.panel, field.enabled ? 0.7 : 0.35)
            border.width: button.activeFocus ? ArenaTheme.focusLineWidth : ArenaTheme.lineWidth
            border.color: button.activeFocus ? ArenaTheme.accent : ArenaTheme.line
        }
        contentItem: RowLayout {
            spacing: ArenaTheme.space7
            K4Icon {
                Layout.leftMargin: ArenaTheme.space2
                name: "cake"
                size: ArenaTheme.smallIconSize
                color: ArenaTheme.mutedText
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                K4Text {
                    text: "Дата рождения"
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.captionSize
                    Accessible.ignored: true
                }
                K4Text {
                    Layout.fillWidth: true
                    text: field.value
                    color: field.enabled ? ArenaTheme.text : ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.bodySize
                    Accessible.ignored: true
                }
            }
            K4Icon {
                Layout.rightMargin: ArenaTheme.space4
                name: "calendar_today"
                size: ArenaTheme.smallIconSize
                color: field.enabled ? ArenaTheme.accent : ArenaTheme.mutedText
            }
        }
    }
    K4Text {
        id: hint
        objectName: "birthDateLockedHint"
        Layout.fillWidth: true
        Layout.leftMargin: ArenaTheme.space8
        visible: field.locked
        text: "Для исправления даты обратитесь к администратору"
        color: ArenaTheme.mutedText
        font.pixelSize: ArenaTheme.captionSize
        wrapMode: Text.Wrap
    }
}
