import QtQuick
import Velmarisa.Design
import QtQuick.Layouts

// A page with a header row (headline title, actions on its right) and a body that fills the rest.
Item {
    id: page

    property string title
    property alias actions: actionRow.data
    default property alias body: bodyHolder.data

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            Layout.topMargin: 16
            K4Paragraph {
                Layout.fillWidth: true
                text: page.title
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                Accessible.role: Accessible.Heading
            }
            Row {
                id: actionRow
                spacing: 4
            }
        }
        Item {
            id: bodyHolder
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
