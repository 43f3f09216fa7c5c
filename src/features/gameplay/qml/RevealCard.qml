import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Gameplay

// The result of the last question: right, wrong or unanswered, the points and the answers.
K4Card {
    id: card

    property string outcome: "timeOut"
    property string title
    property string pointsLine
    property string correctLine
    property string selectedLine
    property string noAnswerLine
    readonly property color tone: outcome === "correct" ? ArenaTheme.accent
                                  : outcome === "wrong" ? ArenaTheme.error : ArenaTheme.warning

    accent: tone
    padding: ArenaTheme.space12
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.role: Accessible.AlertMessage
    readonly property var answerCandidates: [correctLine, selectedLine, noAnswerLine]
    readonly property var answerLines: answerCandidates.filter(line => line.length > 0)
    readonly property var spokenLines: [title, pointsLine, correctLine, selectedLine, noAnswerLine]
    Accessible.name: spokenLines.filter(line => line.length > 0).join(". ")

    ColumnLayout {
        id: column
        width: parent.width
        spacing: ArenaTheme.space4
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 32
            color: ArenaTheme.alpha(card.tone, 0.16)
            K4Icon {
                anchors.centerIn: parent
                name: card.outcome === "correct" ? "check" : card.outcome === "wrong" ? "close" : "timer_off"
                size: 34
                color: card.tone
            }
        }
        K4Text {
            objectName: "revealTitle"
            Layout.fillWidth: true
            text: card.title
            color: card.tone
            font.pixelSize: ArenaTheme.headlineSize
            font.weight: Font.ExtraBold
            horizontalAlignment: Text.AlignHCenter
        }
        K4Text {
            objectName: "revealPoints"
            Layout.fillWidth: true
            text: card.pointsLine
            color: ArenaTheme.text
            font.pixelSize: ArenaTheme.sectionSize
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
        }
        Column {
            Layout.fillWidth: true
            spacing: ArenaTheme.space2
            Repeater {
                model: card.answerLines
                K4Paragraph {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.middleBodySize
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
