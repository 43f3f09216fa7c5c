pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The rating table of one league, titled with its name.
K4DetailScaffold {
    id: page
    objectName: "leagueLeaderboardPage"

    required property SessionContext session
    required property Navigator navigator
    required property string leagueCode
    required property string leagueName
    readonly property alias model: board

    contentWidth: 760
    header: K4TitleBar {
        title: page.leagueName
        onBack: page.navigator.back()
        K4RoundIcon {
            objectName: "leagueLeaderboardRefresh"
            iconName: "refresh"
            accessibleName: "Обновить рейтинг"
            onClicked: board.load()
        }
    }

    LeagueLeaderboard {
        id: board
        objectName: "leagueLeaderboard"
        session: page.session
        leagueCode: page.leagueCode
        leagueName: page.leagueName
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        // Pages below the top one are hidden; only the shown page takes the key.
        enabled: page.visible
        onActivated: board.load()
    }

    K4State {
        anchors.fill: parent
        visible: board.loadState !== LeagueLeaderboard.Ready
        iconName: board.loadState === LeagueLeaderboard.Failed ? "cloud_off" : "hourglass_top"
        title: board.loadState === LeagueLeaderboard.Failed ? "Не удалось загрузить рейтинг" : "Загружаем рейтинг лиги"
        hasAction: board.loadState === LeagueLeaderboard.Failed
        onAction: board.load()
    }

    ListView {
        id: list
        objectName: "leagueLeaderboardList"
        anchors.fill: parent
        anchors.margins: ArenaTheme.space8
        visible: board.loadState === LeagueLeaderboard.Ready
        clip: true
        spacing: ArenaTheme.space5
        model: board.rows
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Accessible.role: Accessible.List
        Accessible.name: "Рейтинг лиги " + page.leagueName

        K4ListHead {
            view: list

            Column {
                width: parent.width
                spacing: ArenaTheme.space5
                bottomPadding: ArenaTheme.space5

                K4Card {
                    objectName: "leagueHeaderCard"
                    width: parent.width
                    implicitHeight: headerRow.implicitHeight + 2 * padding
                    accent: ArenaTheme.accent
                    Accessible.name: page.leagueName
                    RowLayout {
                        id: headerRow
                        width: parent.width
                        spacing: ArenaTheme.space8
                        LeaguePicture {
                            size: 84
                            asset: board.badgeAsset
                            name: page.leagueName
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: ArenaTheme.space2
                            K4Text {
                                Layout.fillWidth: true
                                text: page.leagueName
                                font.pixelSize: ArenaTheme.titleSize
                                font.weight: Font.ExtraBold
                                wrapMode: Text.WordWrap
                                Accessible.role: Accessible.Heading
                            }
                            K4Text {
                                Layout.fillWidth: true
                                text: "Баллы за места в рейтинговых турнирах"
                                color: ArenaTheme.mutedTextLight
                                font.pixelSize: ArenaTheme.middleBodySize
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                }
                K4Card {
                    objectName: "ownResultCard"
                    width: parent.width
                    visible: board.hasOwnResult
                    implicitHeight: ownRow.implicitHeight + 2 * padding
                    accent: ArenaTheme.accent
                    Accessible.name: board.ownResult
                    RowLayout {
                        id: ownRow
                        width: parent.width
                        spacing: ArenaTheme.space7
                        VelmarisaHexagon {
                            size: 44
                            colour: ArenaTheme.accent
                            K4Text {
                                anchors.centerIn: parent
                                text: board.ownPlace
                                color: ArenaTheme.accent
                                font.pixelSize: ArenaTheme.smallLabelSize
                                font.weight: Font.ExtraBold
                                Accessible.name: "Место " + text
                            }
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: board.ownResult
                            font.pixelSize: ArenaTheme.largeBodySize
                            font.weight: Font.ExtraBold
                            wrapMode: Text.WordWrap
                        }
                    }
                }
                K4Paragraph {
                    objectName: "leagueTableEmpty"
                    width: parent.width
                    visible: list.count === 0
                    text: "Рейтинг появится после рейтингового турнира с двумя или более участниками этой лиги."
                    color: ArenaTheme.mutedTextLight
                }
            }
        }

        delegate: K4Card {
            id: row
            required property string place
            required property string name
            required property string avatarKey
            required property string total
            required property bool own

            width: ListView.view.width
            implicitHeight: rowLayout.implicitHeight + 2 * padding
            padding: ArenaTheme.space6
            accent: own ? ArenaTheme.accent : ArenaTheme.line
            Accessible.name: place + ". " + name + ", " + total

            RowLayout {
                id: rowLayout
                width: parent.width
                spacing: ArenaTheme.space6
                VelmarisaHexagon {
                    size: 40
                    colour: ArenaTheme.leaguePlace
                    K4Text {
                        anchors.centerIn: parent
                        text: row.place
                        color: ArenaTheme.text
                        font.pixelSize: ArenaTheme.smallLabelSize
                        font.weight: Font.ExtraBold
                        Accessible.ignored: true
                    }
                }
                K4PlayerAvatar {
                    size: 36
                    avatarKey: row.avatarKey
                    apiBaseUrl: page.session.config.apiBaseUrl
                }
                K4Text {
                    Layout.fillWidth: true
                    text: row.name
                    font.pixelSize: ArenaTheme.bodySize
                    font.weight: Font.ExtraBold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                K4Text {
                    text: row.total
                    font.pixelSize: ArenaTheme.bodySize
                    font.weight: Font.ExtraBold
                    Accessible.ignored: true
                }
            }
        }
    }
}
