pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Ratings

// The award collection: how many are open, the three filters, and one card per award.
K4ListView {
    id: collection

    // AwardRows.
    required property var awards
    property int filterIndex: 0
    property int openedCount: 0
    property string openedLine
    property real openedRatio: 0
    readonly property real sideMargin: ArenaTheme.space10

    signal filterChosen(int index)

    objectName: "awardsCollection"
    model: awards
    spacing: ArenaTheme.space6
    endSpace: true

    K4ListHead {
        view: collection

        ColumnLayout {
            width: parent.width
            spacing: ArenaTheme.space6

            K4Text {
                Layout.fillWidth: true
                Layout.leftMargin: collection.sideMargin
                Layout.rightMargin: collection.sideMargin
                text: "Каждая игра — шаг к новой награде."
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.middleBodySize
                wrapMode: Text.WordWrap
            }
            K4Card {
                objectName: "collectionSummary"
                Layout.fillWidth: true
                Layout.leftMargin: collection.sideMargin
                Layout.rightMargin: collection.sideMargin
                Accessible.name: collection.openedCount + " " + collection.openedLine
                RowLayout {
                    width: parent.width
                    spacing: ArenaTheme.space8
                    Image {
                        source: "qrc:/assets/production_visuals/achievements/v2/first_flight_locked.png"
                        sourceSize.width: 152; sourceSize.height: 180
                        Layout.preferredWidth: 76
                        Layout.preferredHeight: 90
                        fillMode: Image.PreserveAspectFit
                        Accessible.ignored: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space2
                        K4Text {
                            text: String(collection.openedCount)
                            font.pixelSize: ArenaTheme.largeHeadingSize
                            font.weight: Font.ExtraBold
                            Accessible.ignored: true
                        }
                        K4Text {
                            text: collection.openedLine
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.middleBodySize
                            Accessible.ignored: true
                        }
                        ProgressLine { Layout.fillWidth: true; value: collection.openedRatio }
                    }
                }
            }
            UnderlineTabs {
                objectName: "awardTabs"
                Layout.fillWidth: true
                Layout.leftMargin: collection.sideMargin
                Layout.rightMargin: collection.sideMargin
                choices: [{ key: 0, label: "Все" }, { key: 1, label: "Открытые" }, { key: 2, label: "В процессе" }]
                selectedKey: collection.filterIndex
                onChosen: key => collection.filterChosen(key)
            }
            K4State {
                Layout.fillWidth: true
                Layout.preferredHeight: 240
                visible: collection.count === 0
                iconName: "military_tech"
                title: "Коллекция впереди"
                message: "Когда появятся доступные награды, вы увидите их здесь."
            }
        }
    }

    delegate: AwardCard {
        x: collection.sideMargin
        width: collection.width - 2 * collection.sideMargin
        onOpened: sheet.show(this)
    }

    AwardSheet { id: sheet }
}
