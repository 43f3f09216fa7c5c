import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// "Фильтры истории": a year and three texts. Nothing changes until "Применить"; "Отмена" drops the edits.
K4Dialog {
    id: dialog
    objectName: "historyFilterDialog"

    property var years: []
    readonly property var yearChoices: ["Все годы", ...years.map(year => String(year))]

    signal applied(int year, string seasonId, string gameModeKey, string leagueCode)

    // The hub's current filters; year 0 is "Все годы".
    function start(year, seasonId, gameModeKey, leagueCode) {
        yearBox.currentIndex = Math.max(0, dialog.years.indexOf(year) + 1)
        seasonField.text = seasonId
        modeField.text = gameModeKey
        leagueField.text = leagueCode
    }

    maximumWidth: 460

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space6

        K4Text {
            text: "Фильтры истории"
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
        K4Text { text: "Год"; color: ArenaTheme.mutedTextLight; font.pixelSize: ArenaTheme.smallBodySize }
        K4ComboBox {
            id: yearBox
            objectName: "yearBox"
            Layout.fillWidth: true
            model: dialog.yearChoices
            Accessible.name: "Год: " + displayText
        }
        K4TextField {
            id: seasonField
            objectName: "seasonField"
            Layout.fillWidth: true
            label: "Сезон"
        }
        K4TextField {
            id: modeField
            objectName: "modeField"
            Layout.fillWidth: true
            label: "Режим игры"
        }
        K4TextField {
            id: leagueField
            objectName: "leagueField"
            Layout.fillWidth: true
            label: "Лига"
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: ArenaTheme.space4
            K4LinkButton {
                objectName: "cancelFilters"
                text: "Отмена"
                onClicked: dialog.close()
            }
            K4OutlinedButton {
                objectName: "applyFilters"
                text: "Применить"
                onClicked: {
                    dialog.close()
                    dialog.applied(yearBox.currentIndex > 0 ? dialog.years[yearBox.currentIndex - 1] : 0,
                                   seasonField.text, modeField.text, leagueField.text)
                }
            }
        }
    }
}
