pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Practice

// "Тренировка": eight questions against the clock, a reveal after each, then the score. The service keeps
// the game; closing the screen leaves it stored, and the next opening resumes it.
K4DetailScaffold {
    id: page
    objectName: "practiceScreen"

    required property SessionContext session
    required property Navigator navigator
    property string title: "Тренировка"
    readonly property alias model: practice

    contentWidth: 640
    header: K4TitleBar {
        title: page.title
        onBack: page.navigator.back()
    }

    PracticeScreenState {
        id: practice
        objectName: "practiceModel"
        session: page.session
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 2 * ArenaTheme.space8)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: flick.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space8

            K4Text {
                Layout.fillWidth: true
                text: "Бесплатно · без рейтинга и призов"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            ColumnLayout {
                visible: practice.display === PracticeScreenState.Failed
                Layout.fillWidth: true
                objectName: "practiceError"
                spacing: ArenaTheme.space8
                K4Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "cloud_off"
                    size: ArenaTheme.space24
                    color: ArenaTheme.mutedText
                }
                K4Paragraph {
                    Layout.fillWidth: true
                    text: practice.error
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                K4Action {
                    objectName: "practiceRetry"
                    Layout.fillWidth: true
                    label: "Повторить"
                    iconName: "arrow_forward"
                    enabled: !practice.busy
                    onClicked: practice.retry()
                }
                K4LinkButton {
                    objectName: "practiceNewSession"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Новая тренировка"
                    enabled: !practice.busy
                    onClicked: practice.startOver()
                }
            }
            ColumnLayout {
                visible: practice.display === PracticeScreenState.Loading
                Layout.fillWidth: true
                objectName: "practiceLoading"
                spacing: ArenaTheme.space6
                K4Icon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: ArenaTheme.space32
                    name: "radar"
                    size: ArenaTheme.space24
                    color: ArenaTheme.mutedText
                }
                K4Text {
                    Layout.fillWidth: true
                    text: "Готовим тренировку"
                    font.pixelSize: ArenaTheme.titleSize
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.Heading
                }
            }
            ColumnLayout {
                visible: practice.display === PracticeScreenState.Finished
                Layout.fillWidth: true
                objectName: "practiceFinished"
                spacing: ArenaTheme.space6
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredHeight: 140
                    Layout.preferredWidth: 140 * 52 / 60
                    source: "qrc:/assets/production_visuals/v4/velmarisa_orvel.png"
                    sourceSize.width: 244
                    sourceSize.height: 280
                    fillMode: Image.PreserveAspectFit
                    Accessible.ignored: true
                }
                K4Text {
                    objectName: "practiceScore"
                    Layout.fillWidth: true
                    text: practice.scoreText
                    font.pixelSize: ArenaTheme.numeralSize
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                K4Text {
                    Layout.fillWidth: true
                    text: "Верных ответов"
                    horizontalAlignment: Text.AlignHCenter
                }
                K4Text {
                    objectName: "practiceAccuracy"
                    Layout.fillWidth: true
                    text: practice.accuracyText
                    color: ArenaTheme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                }
                K4Action {
                    objectName: "practiceAgain"
                    Layout.fillWidth: true
                    Layout.topMargin: ArenaTheme.space8
                    label: "Ещё раз"
                    iconName: "arrow_forward"
                    enabled: !practice.busy
                    onClicked: practice.startOver()
                }
                K4LinkButton {
                    objectName: "practiceDone"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Завершить тренировку"
                    onClicked: page.navigator.back()
                }
            }
            ColumnLayout {
                visible: practice.display === PracticeScreenState.Question
                         || practice.display === PracticeScreenState.Reveal
                Layout.fillWidth: true
                spacing: ArenaTheme.space8
                K4Text {
                    objectName: "practiceProgress"
                    Layout.fillWidth: true
                    text: practice.progressText
                    color: ArenaTheme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                }
                ColumnLayout {
                    visible: practice.display === PracticeScreenState.Question
                    Layout.fillWidth: true
                    objectName: "practiceQuestion"
                    spacing: ArenaTheme.space8
                    PracticeRing {
                        objectName: "practiceRing"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 76
                        Layout.preferredHeight: 76
                        progress: practice.ringProgress
                        urgent: practice.urgent
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Осталось секунд: " + practice.secondsShown
                        K4Text {
                            objectName: "practiceSeconds"
                            anchors.centerIn: parent
                            text: practice.secondsShown
                            font.pixelSize: ArenaTheme.titleSize
                            font.weight: Font.Bold
                        }
                    }
                    K4Paragraph {
                        objectName: "practiceQuestionText"
                        Layout.fillWidth: true
                        text: practice.questionText
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Repeater {
                        model: practice.options
                        delegate: K4OutlinedButton {
                            required property var model
                            objectName: "practiceOption_" + model.key
                            Layout.fillWidth: true
                            text: model.key.toUpperCase() + " · " + model.text
                            Accessible.name: model.key.toUpperCase() + ": " + model.text
                            enabled: !practice.busy
                            onClicked: practice.answer(model.key)
                        }
                    }
                    K4LinkButton {
                        objectName: "practiceSkip"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Пропустить"
                        enabled: !practice.busy
                        onClicked: practice.skip()
                    }
                }
                ColumnLayout {
                    id: reveal
                    objectName: "practiceReveal"
                    visible: practice.display === PracticeScreenState.Reveal
                    Layout.fillWidth: true
                    readonly property color tone: {
                        switch (practice.outcome) {
                        case PracticeScreenState.Correct: return ArenaTheme.mutedTextLight
                        case PracticeScreenState.Wrong: return ArenaTheme.practicePink
                        default: return ArenaTheme.practiceAmber
                        }
                    }
                    spacing: ArenaTheme.space6
                    K4Icon {
                        Layout.alignment: Qt.AlignHCenter
                        name: {
                            switch (practice.outcome) {
                            case PracticeScreenState.Correct: return "check_circle"
                            case PracticeScreenState.Timeout: return "timer"
                            case PracticeScreenState.Skipped: return "skip_next"
                            default: return "cancel"
                            }
                        }
                        size: 104
                        color: reveal.tone
                    }
                    K4Text {
                        objectName: "practiceRevealHeading"
                        Layout.fillWidth: true
                        text: practice.revealHeading
                        color: reveal.tone
                        font.pixelSize: ArenaTheme.headlineSize
                        font.weight: Font.ExtraBold
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: "Правильный ответ"
                        color: ArenaTheme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                    }
                    K4Paragraph {
                        objectName: "practiceCorrectText"
                        Layout.fillWidth: true
                        text: practice.correctText
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                    }
                    K4Text {
                        objectName: "practiceSelected"
                        Layout.fillWidth: true
                        visible: practice.selectedLine.length > 0
                        text: practice.selectedLine
                        color: ArenaTheme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    K4Action {
                        objectName: "practiceNext"
                        Layout.fillWidth: true
                        Layout.topMargin: ArenaTheme.space8
                        label: practice.nextLabel
                        iconName: "arrow_forward"
                        enabled: !practice.busy
                        onClicked: practice.next()
                    }
                }
            }
        }
    }
}
