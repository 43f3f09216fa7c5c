import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// An award up close: its picture, title, description, progress and reward; "Понятно" closes it.
K4Sheet {
    id: sheet
    objectName: "awardSheet"

    property string asset
    property string title
    property string description
    property string progressText
    property string xp

    // The award of a card.
    function show(card) {
        asset = card.asset
        title = card.sheetTitle
        description = card.description
        progressText = card.sheetProgress
        xp = card.xp
        open()
    }

    heightRatio: 0.56
    contentItem: ColumnLayout {
        spacing: ArenaTheme.space6
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: ArenaTheme.space6
            width: 44
            height: ArenaTheme.space2
            radius: height / 2
            color: ArenaTheme.mutedText
        }
        Image {
            Layout.alignment: Qt.AlignHCenter
            source: sheet.asset.length > 0 ? "qrc:/" + sheet.asset : ""
            sourceSize.width: 192; sourceSize.height: 224
            Layout.preferredHeight: 112
            Layout.preferredWidth: 96
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        K4Text {
            Layout.alignment: Qt.AlignHCenter
            text: sheet.title
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
        K4Text {
            Layout.fillWidth: true
            Layout.leftMargin: ArenaTheme.space12
            Layout.rightMargin: ArenaTheme.space12
            visible: sheet.description.length > 0
            text: sheet.description
            color: ArenaTheme.mutedTextLight
            font.pixelSize: ArenaTheme.bodySize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        K4Text {
            Layout.alignment: Qt.AlignHCenter
            text: sheet.progressText
            color: ArenaTheme.accent
            font.pixelSize: ArenaTheme.bodySize
            font.weight: Font.Bold
        }
        K4Text {
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.xp.length > 0
            text: sheet.xp
            font.pixelSize: ArenaTheme.bodySize
        }
        K4Action {
            objectName: "awardSheetClose"
            Layout.alignment: Qt.AlignHCenter
            label: "Понятно"
            iconName: "arrow_forward"
            onClicked: sheet.close()
        }
        Item { Layout.fillHeight: true }
    }
}
