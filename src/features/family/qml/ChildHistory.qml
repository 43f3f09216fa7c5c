pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family

// "История ребёнка": the child's finished tournaments with the places taken.
K4DetailScaffold {
    id: page
    objectName: "childHistoryPage"

    required property SessionContext session
    required property Navigator navigator
    required property string childId
    readonly property alias model: history

    contentWidth: 760
    header: K4TitleBar {
        title: "История ребёнка"
        onBack: page.navigator.back()
    }

    ChildHistoryState {
        id: history
        objectName: "childHistory"
        session: page.session
        childId: page.childId
    }

    K4State {
        objectName: "historyState"
        anchors.fill: parent
        visible: history.state !== ChildHistoryState.Ready || history.empty
        iconName: history.state === ChildHistoryState.Failed ? "lock" : "history"
        title: history.state === ChildHistoryState.Failed ? "История недоступна"
             : history.state === ChildHistoryState.Loading ? "Загружаем результаты" : "Турниров пока нет"
        message: history.state === ChildHistoryState.Failed ? "Проверьте разрешения и подключение." : ""
    }

    ListView {
        objectName: "historyList"
        anchors.fill: parent
        anchors.margins: ArenaTheme.space8
        visible: history.state === ChildHistoryState.Ready && !history.empty
        spacing: ArenaTheme.space4
        clip: true
        model: history.rows
        delegate: K4Card {
            id: row
            required property string title
            required property string place
            width: ListView.view.width
            implicitHeight: texts.implicitHeight + 2 * padding
            Accessible.name: title + ". " + place
            ColumnLayout {
                id: texts
                width: parent.width
                spacing: ArenaTheme.space2
                K4Text {
                    Layout.fillWidth: true
                    text: row.title
                    font.pixelSize: ArenaTheme.bodySize
                    font.weight: Font.Bold
                    wrapMode: Text.WordWrap
                }
                K4Paragraph { Layout.fillWidth: true; text: row.place; color: ArenaTheme.mutedText }
            }
        }
    }
}
