import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Audience

// Watching a tournament, read-only: the phase, the current question and the five leaders, as the
// spectator stream tells them. Push it with the session and the tournament id.
K4DetailScaffold {
    id: page
    objectName: "spectatorScreen"

    required property SessionContext session
    required property Navigator navigator
    required property string tournamentId
    readonly property alias model: spectating
    readonly property bool tight: Window.width <= 340 && Window.height < 700
    readonly property int gap: tight ? ArenaTheme.space5 : ArenaTheme.space8

    contentWidth: 920
    header: K4TitleBar {
        title: "Смотреть турнир"
        onBack: page.navigator.back()
    }

    BroadcastSession {
        id: spectating
        objectName: "spectatorSession"
        session: page.session
        tournamentId: page.tournamentId
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * page.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            objectName: "spectatorContent"
            y: page.gap
            width: Math.min(560, scroller.width - 2 * page.gap)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: page.gap

            // A status region: assistive technologies hear what changed in the broadcast.
            Accessible.role: Accessible.StatusBar
            Accessible.name: "Режим зрителя, только просмотр"
            readonly property var spokenParts: [spectating.phaseLabel, spectating.title, spectating.connectionText,
                                                spectating.hasQuestion ? spectating.questionText : ""]
            Accessible.description: spokenParts.join(". ")

            RowLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space6
                Rectangle {
                    objectName: "liveChip"
                    implicitWidth: chipRow.implicitWidth + 20
                    implicitHeight: chipRow.implicitHeight + 10
                    radius: height / 2
                    color: ArenaTheme.alpha(ArenaTheme.error, 0.14)
                    border.width: 1
                    border.color: ArenaTheme.alpha(ArenaTheme.error, 0.4)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: ArenaTheme.space3
                        Rectangle {
                            width: 8
                            height: 8
                            radius: 4
                            color: ArenaTheme.error
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        K4Text {
                            text: "ПРЯМОЙ ЭФИР"
                            color: ArenaTheme.text
                            font.pixelSize: ArenaTheme.captionSize
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 0.8
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                K4Text {
                    objectName: "phaseLabel"
                    Layout.fillWidth: true
                    text: spectating.phaseLabel
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallLabelSize
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 0.8
                    elide: Text.ElideRight
                }
            }

            K4Card {
                objectName: "broadcastCard"
                Layout.fillWidth: true
                accent: ArenaTheme.secondary
                padding: page.tight ? ArenaTheme.space6 : ArenaTheme.space9
                implicitHeight: broadcast.implicitHeight + 2 * padding

                RowLayout {
                    id: broadcast
                    width: parent.width
                    spacing: ArenaTheme.space7
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 48
                        implicitHeight: ArenaTheme.controlHeight
                        radius: 16
                        color: ArenaTheme.alpha(ArenaTheme.secondary, 0.16)
                        K4Icon {
                            anchors.centerIn: parent
                            name: "live_tv"
                            size: 26
                            color: ArenaTheme.secondary
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space3
                        K4Text {
                            objectName: "broadcastTitle"
                            Layout.fillWidth: true
                            text: spectating.title
                            color: ArenaTheme.text
                            font.pixelSize: ArenaTheme.sectionSize
                            font.weight: Font.ExtraBold
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        K4Paragraph {
                            Layout.fillWidth: true
                            text: "Следите за ходом игры и результатами участников."
                            color: ArenaTheme.mutedText
                            font.pixelSize: ArenaTheme.middleBodySize
                        }
                        RowLayout {
                            spacing: ArenaTheme.space3
                            K4Icon {
                                objectName: "connectionIcon"
                                name: spectating.synchronized ? "cloud_done" : "sync"
                                size: 18
                                color: spectating.synchronized ? ArenaTheme.accent : ArenaTheme.warning
                            }
                            K4Text {
                                objectName: "connectionText"
                                text: spectating.connectionText
                                color: spectating.synchronized ? ArenaTheme.accent : ArenaTheme.warning
                                font.pixelSize: ArenaTheme.smallBodySize
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }

            K4Section {
                Layout.fillWidth: true
                text: "Сейчас в игре"
                Accessible.name: text
            }
            K4Card {
                objectName: "nowCard"
                Layout.fillWidth: true
                padding: page.tight ? ArenaTheme.space6 : ArenaTheme.space9
                implicitHeight: now.implicitHeight + 2 * padding

                ColumnLayout {
                    id: now
                    width: parent.width
                    spacing: ArenaTheme.space4
                    K4Text {
                        visible: spectating.hasQuestion
                        text: "ТЕКУЩИЙ ВОПРОС"
                        color: ArenaTheme.accent
                        font.pixelSize: ArenaTheme.captionSize
                        font.weight: Font.ExtraBold
                        font.letterSpacing: 0.8
                    }
                    K4Paragraph {
                        objectName: "questionText"
                        Layout.fillWidth: true
                        visible: spectating.hasQuestion
                        text: spectating.questionText
                        font.pixelSize: ArenaTheme.leadSize
                        font.weight: Font.DemiBold
                    }
                    RowLayout {
                        objectName: "waitingStage"
                        Layout.fillWidth: true
                        visible: !spectating.hasQuestion
                        spacing: ArenaTheme.space5
                        K4Icon {
                            name: "hourglass_empty"
                            size: ArenaTheme.iconSize
                            color: ArenaTheme.warning
                        }
                        K4Paragraph {
                            Layout.fillWidth: true
                            text: "Ожидаем следующий игровой этап"
                            color: ArenaTheme.mutedText
                        }
                    }
                }
            }

            K4Section {
                objectName: "leadersTitle"
                Layout.fillWidth: true
                visible: spectating.hasLeaderboard
                text: "Лидеры эфира"
                Accessible.name: text
            }
            Column {
                Layout.fillWidth: true
                spacing: ArenaTheme.space5
                Repeater {
                    objectName: "leaders"
                    model: spectating.leaders
                    K4Card {
                        id: leader
                        required property int position
                        required property string rank
                        required property int seed
                        required property string name
                        required property string score
                        width: parent.width
                        padding: ArenaTheme.space6
                        implicitHeight: leaderRow.implicitHeight + 2 * padding
                        Accessible.name: leader.rank + ", " + leader.name + ", " + leader.score

                        RowLayout {
                            id: leaderRow
                            width: parent.width
                            spacing: ArenaTheme.space6
                            K4Text {
                                Layout.preferredWidth: 30
                                text: leader.rank
                                color: leader.position === 1 ? ArenaTheme.warning : ArenaTheme.mutedText
                                font.pixelSize: ArenaTheme.labelSize
                                font.weight: Font.ExtraBold
                            }
                            K4PlayerAvatar {
                                seed: leader.seed
                                size: 38
                            }
                            K4Text {
                                Layout.fillWidth: true
                                text: leader.name
                                color: ArenaTheme.text
                                font.pixelSize: ArenaTheme.bodySize
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            K4Text {
                                objectName: "leaderScore"
                                text: leader.score
                                color: ArenaTheme.text
                                font.pixelSize: ArenaTheme.bodySize
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                }
            }

            K4Card {
                objectName: "resultCard"
                Layout.fillWidth: true
                visible: spectating.resultAvailable
                accent: ArenaTheme.warning
                padding: ArenaTheme.space8
                implicitHeight: resultRow.implicitHeight + 2 * padding
                RowLayout {
                    id: resultRow
                    width: parent.width
                    spacing: ArenaTheme.space5
                    K4Icon {
                        name: "emoji_events"
                        size: ArenaTheme.iconSize
                        color: ArenaTheme.warning
                    }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Результаты турнира доступны"
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
