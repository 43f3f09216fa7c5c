import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Tournaments

// The filter sheet: a modal bottom sheet, dragged by its handle between 60 % and 94 % of the window height.
// Its choices take effect only through "Показать турниры" (`accepted`); dismissing it changes nothing.
K4Sheet {
    id: sheet

    property var leagueChoices: []
    property string period: "all"
    property string league: "all"
    property string format: "all"
    property bool availableOnly: false
    property real minQuestions: 0
    property real maxQuestions: 80

    signal accepted(string period, string league, string format, bool availableOnly, int minQuestions,
                    int maxQuestions)

    // Starts from the given filters and opens at 82 %.
    function show(choices, filters) {
        leagueChoices = choices
        period = filters.period
        league = filters.league
        format = filters.format
        availableOnly = filters.availableOnly
        minQuestions = filters.minQuestions
        maxQuestions = filters.maxQuestions
        heightRatio = 0.82
        open()
    }
    function reset() {
        period = "all"; league = "all"; format = "all"; availableOnly = false
        minQuestions = 0; maxQuestions = 80
    }

    objectName: "filterSheet"
    maximumWidth: 720
    heightRatio: 0.82

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            objectName: "sheetHandle"
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Rectangle {
                anchors.centerIn: parent
                width: 44; height: 5; radius: 3
                color: ArenaTheme.mutedText
            }
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startRatio
                onActiveChanged: if (active) startRatio = sheet.heightRatio
                onTranslationChanged: {
                    if (!sheet.parent) return
                    sheet.heightRatio = Math.max(0.6, Math.min(0.94,
                        startRatio - translation.y / sheet.parent.height))
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ArenaTheme.space12
            Layout.rightMargin: ArenaTheme.space8
            K4Paragraph {
                Layout.fillWidth: true
                text: "Фильтры"
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
            }
            Button {
                objectName: "sheetReset"
                flat: true
                text: "Сбросить"
                Accessible.name: text
                font.family: ArenaTheme.fontFamily
                palette.buttonText: ArenaTheme.accent
                onClicked: sheet.reset()
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: choicesColumn.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: choicesColumn
                x: 24
                y: 12
                width: parent.width - 48
                spacing: ArenaTheme.space10

                K4FilterChips {
                    Layout.fillWidth: true
                    heading: "Дата"
                    choices: [{ code: "all", name: "Любая" }, { code: "today", name: "Сегодня" },
                              { code: "week", name: "Неделя" }, { code: "month", name: "Месяц" }]
                    selected: sheet.period
                    onChosen: code => sheet.period = code
                }
                K4FilterChips {
                    Layout.fillWidth: true
                    heading: "Лига"
                    choices: sheet.leagueChoices
                    selected: sheet.league
                    onChosen: code => sheet.league = code
                }
                K4FilterChips {
                    Layout.fillWidth: true
                    heading: "Формат"
                    choices: [{ code: "all", name: "Любой" }, { code: "индивиду", name: "Индивидуальный" },
                              { code: "команд", name: "Командный" }]
                    selected: sheet.format
                    onChosen: code => sheet.format = code
                }
                RowLayout {
                    Layout.fillWidth: true
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Только доступные мне"
                        font.weight: Font.Bold
                    }
                    Switch {
                        objectName: "availableOnlySwitch"
                        checked: sheet.availableOnly
                        onToggled: sheet.availableOnly = checked
                        Accessible.name: "Только доступные мне"
                    }
                }
                K4Paragraph {
                    text: "Количество вопросов"
                    font.weight: Font.Bold
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: ArenaTheme.space6
                    K4Paragraph { text: Math.round(range.first.value); color: ArenaTheme.mutedText }
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: range.implicitHeight + 22
                        RangeSlider {
                            id: range
                            objectName: "questionRange"
                            Accessible.name: "Количество вопросов"
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            from: 0
                            to: 80
                            stepSize: 10
                            snapMode: RangeSlider.SnapAlways
                            first.value: sheet.minQuestions
                            second.value: sheet.maxQuestions
                            first.onMoved: sheet.minQuestions = first.value
                            second.onMoved: sheet.maxQuestions = second.value
                        }
                        // The thumbs' labels.
                        K4Paragraph {
                            width: 40
                            horizontalAlignment: Text.AlignHCenter
                            // Above the thumb's centre (the thumb is 28 wide).
                            x: range.leftPadding + 14 + range.first.visualPosition * (range.availableWidth - 28) - 20
                            text: Math.round(range.first.value)
                            font.pixelSize: ArenaTheme.smallBodySize
                        }
                        K4Paragraph {
                            width: 40
                            horizontalAlignment: Text.AlignHCenter
                            // Above the thumb's centre (the thumb is 28 wide).
                            x: range.leftPadding + 14 + range.second.visualPosition * (range.availableWidth - 28) - 20
                            text: Math.round(range.second.value)
                            font.pixelSize: ArenaTheme.smallBodySize
                        }
                    }
                    K4Paragraph { text: Math.round(range.second.value); color: ArenaTheme.mutedText }
                }
            }
        }

        K4Action {
            objectName: "showTournaments"
            Layout.fillWidth: true
            Layout.margins: ArenaTheme.space10
            label: "Показать турниры"
            iconName: "check"
            onClicked: {
                sheet.accepted(sheet.period, sheet.league, sheet.format, sheet.availableOnly,
                               Math.round(sheet.minQuestions), Math.round(sheet.maxQuestions))
                sheet.close()
            }
        }
    }
}
