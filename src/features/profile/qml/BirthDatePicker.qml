pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Profile

// "Дата рождения": a Russian calendar with the month and year chosen from lists, or the date typed as
// ДД.ММ.ГГГГ. Only days within the range can be chosen; "Выбрать" answers with `chosen(year, month, day)`
// (month 1..12), "Отмена", Escape or a press outside close it without an answer.
K4Dialog {
    id: picker
    objectName: "birthDatePicker"

    // {year, month, day} each; month 1..12.
    property var first: ({ year: 1900, month: 1, day: 1 })
    property var last: ({ year: 2100, month: 12, day: 31 })
    // Turns a typed text into {year, month, day} within the range, or an empty map.
    // Reads a typed date ("05.03.2012") into {year, month, day}; without it only the calendar picks a date.
    property ProfileEditor editor: null

    property int year: last.year
    property int month: 1
    property int day: 1

    signal chosen(int year, int month, int day)

    readonly property var monthNames: ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
                                       "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]
    readonly property var years: {
        const list = []
        for (let y = last.year; y >= first.year; --y)
            list.push(y)
        return list
    }

    function key(y, m, d) { return y * 10000 + m * 100 + d }
    function inRange(y, m, d) {
        const k = key(y, m, d)
        return k >= key(first.year, first.month, first.day) && k <= key(last.year, last.month, last.day)
    }
    function show(initial) {
        picker.year = initial.year
        picker.month = initial.month
        picker.day = initial.day
        typed.text = ""
        picker.open()
        grid.forceActiveFocus()
    }
    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function select(y, m, d) {
        if (!picker.inRange(y, m, d))
            return
        picker.year = y
        picker.month = m
        picker.day = d
    }
    // Moves the selection by whole days, within the range.
    function step(days) {
        const next = new Date(picker.year, picker.month - 1, picker.day + days)
        picker.select(next.getFullYear(), next.getMonth() + 1, next.getDate())
    }

    maximumWidth: 400

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space6
        Accessible.role: Accessible.Dialog
        Accessible.name: "Дата рождения"

        K4Text {
            text: "Дата рождения"
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallBodySize
            Accessible.ignored: true
        }
        K4Text {
            objectName: "birthDatePickerSelection"
            Layout.fillWidth: true
            text: picker.day + " " + Qt.locale("ru_RU").monthName(picker.month - 1, Locale.LongFormat)
                  + " " + picker.year
            font.pixelSize: ArenaTheme.headlineSize
            font.weight: Font.Bold
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space4
            K4ComboBox {
                objectName: "birthDateMonth"
                Layout.fillWidth: true
                model: picker.monthNames
                currentIndex: picker.month - 1
                Accessible.name: "Месяц: " + displayText
                onActivated: index => {
                    const days = new Date(picker.year, index + 1, 0).getDate()
                    picker.select(picker.year, index + 1, Math.min(picker.day, days))
                }
            }
            K4ComboBox {
                objectName: "birthDateYear"
                Layout.preferredWidth: 110
                model: picker.years
                currentIndex: picker.years.indexOf(picker.year)
                Accessible.name: "Год: " + displayText
                onActivated: index => {
                    const y = picker.years[index]
                    const days = new Date(y, picker.month, 0).getDate()
                    const d = Math.min(picker.day, days)
                    if (picker.inRange(y, picker.month, d))
                        picker.select(y, picker.month, d)
                    else if (y === picker.last.year)
                        picker.select(y, picker.last.month, Math.min(d, picker.last.day))
                    else
                        picker.select(y, picker.first.month, picker.first.day)
                }
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            delegate: K4Text {
                required property string shortName
                text: shortName
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallLabelSize
                horizontalAlignment: Text.AlignHCenter
                Accessible.ignored: true
            }
        }
        MonthGrid {
            id: grid
            objectName: "birthDateGrid"
            Layout.fillWidth: true
            year: picker.year
            month: picker.month - 1
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: "Календарь"
            Keys.onLeftPressed: picker.step(-1)
            Keys.onRightPressed: picker.step(1)
            Keys.onUpPressed: picker.step(-7)
            Keys.onDownPressed: picker.step(7)
            Keys.onReturnPressed: picker.accept()
            Keys.onEnterPressed: picker.accept()

            delegate: AbstractButton {
                id: cell
                required property int day
                required property int month
                required property int year
                readonly property bool shownMonth: month === grid.month
                readonly property bool selectable: shownMonth && picker.inRange(year, month + 1, day)
                readonly property bool selected: shownMonth && day === picker.day && month + 1 === picker.month
                                                 && year === picker.year
                implicitHeight: 36
                enabled: selectable
                focusPolicy: Qt.NoFocus
                opacity: shownMonth ? 1 : 0
                Accessible.role: Accessible.Button
                Accessible.name: day + " " + Qt.locale("ru_RU").monthName(month, Locale.LongFormat)
                                 + " " + year
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: picker.select(year, month + 1, day)
                onDoubleClicked: picker.accept()
                background: Rectangle {
                    anchors.centerIn: parent
                    width: Math.min(parent.width, parent.height)
                    height: width
                    radius: width / 2
                    color: cell.selected ? ArenaTheme.accent : cell.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.1)
                                                                            : "transparent"
                    border.width: cell.selected && grid.activeFocus ? 2 : 0
                    border.color: ArenaTheme.text
                }
                contentItem: K4Text {
                    text: cell.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: ArenaTheme.middleBodySize
                    color: cell.selected ? ArenaTheme.textOnAccent
                                         : cell.selectable ? ArenaTheme.text : ArenaTheme.alpha(ArenaTheme.mutedText, 0.5)
                    Accessible.ignored: true
                }
            }
        }
        K4TextField {
            id: typed
            objectName: "birthDateTyped"
            Layout.fillWidth: true
            label: "Дата рождения"
            placeholderText: "ДД.ММ.ГГГГ"
            inputMethodHints: Qt.ImhDate
            maximumLength: 10
            readonly property var parsed: picker.editor ? picker.editor.parseTypedDate(text) : ({})
            invalid: text.length > 0 && parsed.year === undefined
            onParsedChanged: if (parsed.year !== undefined) picker.select(parsed.year, parsed.month, parsed.day)
            Keys.onReturnPressed: if (!invalid) picker.accept()
            Keys.onEnterPressed: if (!invalid) picker.accept()
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            K4LinkButton {
                objectName: "birthDateCancel"
                text: "Отмена"
                onClicked: picker.close()
            }
            K4LinkButton {
                objectName: "birthDateAccept"
                text: "Выбрать"
                enabled: !typed.invalid
                onClicked: picker.accept()
            }
        }
    }

    function accept() {
        if (!picker.inRange(picker.year, picker.month, picker.day))
            return
        picker.close()
        picker.chosen(picker.year, picker.month, picker.day)
    }
}
