import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design

// "Документ": the text of one legal document to read before confirming it.
K4DetailScaffold {
    id: page
    objectName: "legalDocumentPage"

    required property Navigator navigator
    // The document's title, "Редакция …" and its plain text.
    required property string heading
    required property string revisionText
    required property string content

    contentWidth: 760
    header: K4TitleBar {
        title: "Документ"
        onBack: page.navigator.back()
    }

    Flickable {
        id: scroller
        objectName: "legalDocumentContent"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                objectName: "legalDocumentTitle"
                Layout.fillWidth: true
                text: page.heading
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            K4Text {
                objectName: "legalDocumentRevision"
                Layout.fillWidth: true
                text: page.revisionText
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
            }
            TextEdit {
                objectName: "legalDocumentText"
                Layout.fillWidth: true
                text: page.content
                readOnly: true
                selectByMouse: true
                selectByKeyboard: true
                activeFocusOnPress: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                color: ArenaTheme.text
                selectionColor: ArenaTheme.alpha(ArenaTheme.accent, 0.35)
                selectedTextColor: ArenaTheme.text
                font.family: ArenaTheme.fontFamily
                font.pixelSize: ArenaTheme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: "Текст документа"
                Accessible.description: text
            }
            K4Action {
                objectName: "legalDocumentBack"
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space6
                label: "Вернуться к подтверждениям"
                onClicked: page.navigator.back()
            }
        }
    }
}
