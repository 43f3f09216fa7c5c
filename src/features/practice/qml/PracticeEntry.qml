import QtQuick
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design

// The card that leads into a practice round: the mascot, "Тренировка", what a round is, and "Начать".
K4Card {
    id: entry

    // The root navigator, which opens the practice screen above the current page.
    required property Navigator navigator
    // The configuration, storage and clock the practice screen works with.
    required property SessionContext session

    objectName: "practiceEntry"
    accent: ArenaTheme.accent
    implicitHeight: row.implicitHeight + 2 * padding

    RowLayout {
        id: row
        width: parent.width
        spacing: ArenaTheme.space7

        Image {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 60
            source: "qrc:/assets/production_visuals/v4/velmarisa_orvel.png"
            sourceSize.width: 104; sourceSize.height: 120
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space1
            K4Text {
                Layout.fillWidth: true
                text: "Тренировка"
                font.pixelSize: ArenaTheme.largeBodySize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            K4Text {
                Layout.fillWidth: true
                text: "8 вопросов · около 3 минут\nБесплатно · без рейтинга"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                lineHeight: 1.3
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        K4LinkButton {
            objectName: "practiceStart"
            text: "Начать"
            Accessible.description: "Тренировка"
            onClicked: entry.navigator.open("practice", { session: entry.session })
        }
    }
}
