pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// "Сезоны": the active seasons, the others, and the table of the season chosen.
K4DetailScaffold {
    id: page
    objectName: "seasonCatalogPage"

    required property SessionContext session
    required property Navigator navigator
    property string destinationSeasonId
    readonly property alias model: catalog

    contentWidth: 920
    header: K4TitleBar {
        title: "Сезоны"
        onBack: page.navigator.back()
    }

    K4SeasonCatalog {
        id: catalog
        objectName: "seasonCatalog"
        session: page.session
        destinationSeasonId: page.destinationSeasonId
    }

    K4State {
        anchors.fill: parent
        visible: catalog.state !== K4SeasonCatalog.Ready
        iconName: catalog.state === K4SeasonCatalog.Failed ? "cloud_off" : "calendar_month"
        title: catalog.state === K4SeasonCatalog.Failed ? "Не удалось загрузить сезоны" : "Загружаем сезоны"
        hasAction: catalog.state === K4SeasonCatalog.Failed
        onAction: catalog.load()
    }

    Component {
        id: seasonCard
        K4Card {
            id: card
            required property string seasonId
            required property string name
            required property string dates
            required property string stateLabel
            required property bool selected
            width: parent ? parent.width : 0
            accent: selected ? ArenaTheme.accent : ArenaTheme.line
            tappable: true
            Accessible.name: name + ". " + dates + ". " + stateLabel
            onTapped: catalog.select(card.seasonId)
            ColumnLayout {
                width: parent.width
                spacing: ArenaTheme.space2
                K4Text {
                    Layout.fillWidth: true
                    text: card.name
                    font.pixelSize: ArenaTheme.largeBodySize
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                K4Text {
                    text: card.dates
                    color: ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.smallBodySize
                    Accessible.ignored: true
                }
                K4Text {
                    text: card.stateLabel
                    color: ArenaTheme.accent
                    font.pixelSize: ArenaTheme.middleBodySize
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
                K4LinkButton {
                    text: "Посмотреть таблицу"
                    onClicked: catalog.select(card.seasonId)
                }
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "seasonCatalogContent"
        anchors.fill: parent
        visible: catalog.state === K4SeasonCatalog.Ready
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
                text: "Сезон — период соревнования. В зачёт идут турниры, которые организатор привязал к этому сезону."
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.middleBodySize
                wrapMode: Text.WordWrap
            }
            K4Card {
                objectName: "noActiveSeason"
                Layout.fillWidth: true
                visible: !catalog.hasActive
                K4Text {
                    width: parent.width
                    text: "Сейчас нет активного сезона. Вы можете участвовать в турнирах и повышать общий рейтинг."
                    font.pixelSize: ArenaTheme.bodySize
                    wrapMode: Text.WordWrap
                }
            }
            K4Section { visible: catalog.hasActive; text: "Активные сезоны" }
            // Repeated cards stand in positioners: a layout may keep using delegates a Repeater has deleted.
            Column {
                Layout.fillWidth: true
                spacing: ArenaTheme.space6
                Repeater { model: catalog.activeSeasons; delegate: seasonCard }
            }
            K4Section { visible: catalog.hasOther; text: "Другие сезоны и история" }
            Column {
                Layout.fillWidth: true
                spacing: ArenaTheme.space6
                Repeater { model: catalog.otherSeasons; delegate: seasonCard }
            }

            K4State {
                Layout.fillWidth: true
                Layout.preferredHeight: 240
                visible: catalog.tableState === K4SeasonCatalog.TableLoading
                         || catalog.tableState === K4SeasonCatalog.TableFailed
                iconName: "leaderboard"
                title: catalog.tableState === K4SeasonCatalog.TableFailed ? "Не удалось загрузить таблицу сезона"
                                                                     : "Загружаем таблицу сезона"
                hasAction: catalog.tableState === K4SeasonCatalog.TableFailed
                onAction: catalog.select(catalog.selectedSeasonId)
            }
            K4Section {
                visible: catalog.tableState === K4SeasonCatalog.TableReady
                text: "Таблица выбранного сезона"
            }
            K4Card {
                objectName: "seasonTableEmpty"
                Layout.fillWidth: true
                visible: catalog.tableState === K4SeasonCatalog.TableReady && tableRepeater.count === 0
                K4Text {
                    width: parent.width
                    text: "Результатов пока нет. Они появятся после завершения турниров сезона."
                    font.pixelSize: ArenaTheme.bodySize
                    wrapMode: Text.WordWrap
                }
            }
            Column {
                Layout.fillWidth: true
                spacing: ArenaTheme.space3
                Repeater {
                id: tableRepeater
                model: catalog.tableState === K4SeasonCatalog.TableReady ? catalog.table : null
                delegate: RowLayout {
                    id: line
                    required property string place
                    required property string rawName
                    required property string total
                    required property bool own
                    width: parent.width
                    spacing: ArenaTheme.space6
                    Accessible.role: Accessible.ListItem
                    Accessible.name: place + " место, " + rawName + ", " + total
                    K4Text {
                        Layout.preferredWidth: 48
                        text: line.place
                        color: line.own ? ArenaTheme.accent : ArenaTheme.mutedTextLight
                        font.pixelSize: ArenaTheme.bodySize
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: line.rawName
                        font.pixelSize: ArenaTheme.bodySize
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    K4Text {
                        text: line.total
                        font.pixelSize: ArenaTheme.bodySize
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                }
                }
            }
        }
    }
}
