import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa

// The bottom sheet "Турнирная таблица" with the final standings and a close button.
Popup {
    id: sheet

    property var rows: []
    // The service's address, for uploaded avatar photos.
    property url apiBaseUrl

    objectName: "standingsSheet"
    parent: Overlay.overlay
    modal: true
    dim: true
    width: parent ? Math.min(parent.width, 760) : 0
    height: parent ? parent.height * 0.86 : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0.01, 0.03, 0.08, 0.72) }

    background: Rectangle {
        color: ArenaTheme.dialog
        radius: ArenaTheme.dialogRadius
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line
        // Square lower corners: the sheet sits on the window's bottom edge.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            Rectangle {
                anchors.centerIn: parent
                width: 44; height: 5; radius: 3
                color: ArenaTheme.mutedText
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 12
            K4Text {
                Layout.fillWidth: true
                text: "Турнирная таблица"
                color: ArenaTheme.text
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4RoundIcon {
                objectName: "closeStandingsSheet"
                iconName: "close"
                accessibleName: "Закрыть"
                onClicked: sheet.close()
            }
        }
        TournamentStandings {
            objectName: "sheetStandings"
            apiBaseUrl: sheet.apiBaseUrl
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 24
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 16
            rows: sheet.rows
            scrollable: true
        }
    }
}
