import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// "Детали результата": the place and score of one finished tournament, its statistics, the final table and
// the review of every answer, with sharing.
K4DetailScaffold {
    id: page
    objectName: "historyDetailPage"

    required property SessionContext session
    required property Navigator navigator
    required property string resultRevisionId
    readonly property alias model: detail

    contentWidth: 920
    header: K4TitleBar {
        title: "Детали результата"
        onBack: page.navigator.back()
    }

    HistoryDetail {
        id: detail
        objectName: "historyDetail"
        session: page.session
        resultRevisionId: page.resultRevisionId
    }

    K4State {
        anchors.fill: parent
        visible: !detail.loaded
        iconName: "radar"
        title: "Загружаем результат"
    }

    Flickable {
        id: scroller
        objectName: "historyDetailContent"
        anchors.fill: parent
        visible: detail.loaded
        contentWidth: width
        contentHeight: body.implicitHeight + ArenaTheme.space24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: scroller.width
            spacing: ArenaTheme.space6

            K4Text {
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space6
                text: detail.title
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            K4Card {
                objectName: "resultCard"
                Layout.fillWidth: true
                accent: ArenaTheme.warning
                RowLayout {
                    width: parent.width
                    spacing: ArenaTheme.space10
                    Image {
                        source: "qrc:/assets/production_visuals/trophy_orange.png"
                        sourceSize.width: 220; sourceSize.height: 250
                        Layout.preferredWidth: 110
                        Layout.preferredHeight: 125
                        fillMode: Image.PreserveAspectFit
                        Accessible.ignored: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space3
                        K4Text {
                            Layout.fillWidth: true
                            text: detail.placeText
                            font.pixelSize: ArenaTheme.displaySize
                            font.weight: Font.ExtraBold
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: detail.scoreText
                            color: ArenaTheme.warning
                            font.pixelSize: ArenaTheme.sectionSize
                            font.weight: Font.Bold
                        }
                    }
                }
            }
            K4OutlinedButton {
                objectName: "shareResult"
                iconName: "share"
                text: "Поделиться результатом"
                onClicked: detail.share()
            }
            K4Text {
                visible: detail.notice.length > 0
                text: detail.notice
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.middleBodySize
                Accessible.role: Accessible.AlertMessage
            }
            RowLayout {
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: "Рейтинг " + detail.ratingDelta
                K4Text {
                    Layout.fillWidth: true
                    text: "Рейтинг"
                    font.pixelSize: ArenaTheme.largeBodySize
                    Accessible.ignored: true
                }
                K4Text {
                    text: detail.ratingDelta
                    font.pixelSize: ArenaTheme.largeBodySize
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
            }
            K4Section { text: "Статистика" }
            K4Card {
                objectName: "statistics"
                Layout.fillWidth: true
                accent: ArenaTheme.accent
                Flow {
                    width: parent.width
                    spacing: ArenaTheme.space8
                    Repeater {
                        model: [{ value: detail.correctAnswers, label: "Верно" },
                                { value: detail.incorrectAnswers, label: "Ошибки" },
                                { value: detail.skippedAnswers, label: "Пропуски" },
                                { value: detail.accuracy, label: "Точность" }]
                        delegate: RatingStat {
                            required property var modelData
                            value: modelData.value
                            label: modelData.label
                        }
                    }
                }
            }
            K4Section { visible: detail.hasStandings; text: "Итоговая таблица" }
            // Repeated rows stand in a positioner: a layout may keep using delegates a Repeater has deleted.
            Column {
                Layout.fillWidth: true
                spacing: ArenaTheme.space3
                Repeater {
                model: detail.standings
                delegate: RowLayout {
                    id: standing
                    required property string place
                    required property string name
                    required property string score
                    required property bool own
                    width: parent.width
                    spacing: ArenaTheme.space6
                    Accessible.role: Accessible.ListItem
                    Accessible.name: place + " " + name + ", " + score
                    K4Text {
                        Layout.preferredWidth: 48
                        text: standing.place
                        color: standing.own ? ArenaTheme.accent : ArenaTheme.mutedTextLight
                        font.pixelSize: ArenaTheme.bodySize
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: standing.name
                        color: standing.own ? ArenaTheme.accent : ArenaTheme.text
                        font.pixelSize: ArenaTheme.bodySize
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    K4Text {
                        text: standing.score
                        font.pixelSize: ArenaTheme.bodySize
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                }
            }
            }
            K4Section { visible: detail.hasReview; text: "Разбор ответов" }
            Column {
                Layout.fillWidth: true
                spacing: ArenaTheme.space6
                Repeater {
                model: detail.review
                delegate: K4Card {
                    id: reviewCard
                    required property string outcome
                    required property string heading
                    required property string question
                    required property string selected
                    required property string correct
                    required property string points
                    readonly property color tone: outcome === "CORRECT" ? ArenaTheme.accent
                                                  : outcome === "INCORRECT" ? ArenaTheme.incorrect
                                                  : ArenaTheme.warning
                    width: parent.width
                    accent: tone
                    Accessible.name: heading + ". " + question + ". " + selected + ". " + correct + ". " + points
                    ColumnLayout {
                        width: parent.width
                        spacing: ArenaTheme.space3
                        K4Text {
                            text: reviewCard.heading
                            color: reviewCard.tone
                            font.pixelSize: ArenaTheme.middleBodySize
                            font.weight: Font.Bold
                            Accessible.ignored: true
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: reviewCard.question
                            font.pixelSize: ArenaTheme.bodySize
                            wrapMode: Text.WordWrap
                            Accessible.ignored: true
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: reviewCard.selected
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.middleBodySize
                            wrapMode: Text.WordWrap
                            Accessible.ignored: true
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: reviewCard.correct
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.middleBodySize
                            wrapMode: Text.WordWrap
                            Accessible.ignored: true
                        }
                        K4Text {
                            text: reviewCard.points
                            font.pixelSize: ArenaTheme.middleBodySize
                            font.weight: Font.Bold
                            Accessible.ignored: true
                        }
                    }
                }
                }
            }
        }
    }
}
