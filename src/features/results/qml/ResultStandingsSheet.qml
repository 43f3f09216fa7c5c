import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Results

// The bottom sheet "Турнирная таблица" with the final standings and a close button.
K4Sheet {
    id: sheet

    property var rows: []
    // The service's address, for uploaded avatar photos.
    property url apiBaseUrl

    objectName: "standingsSheet"
    maximumWidth: 760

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
            Layout.leftMargin: ArenaTheme.space12
            Layout.rightMargin: ArenaTheme.space6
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
            Layout.leftMargin: ArenaTheme.space12
            Layout.rightMargin: ArenaTheme.space6
            Layout.topMargin: ArenaTheme.space4
            Layout.bottomMargin: ArenaTheme.space8
            rows: sheet.rows
            scrollable: true
        }
    }
}
