pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Home
import Velmarisa.Notifications
import Velmarisa.Practice
import Velmarisa.Profile
import Velmarisa.Tournaments

// The home section: the greeting, the way back into a running game (or the next tournament), the reminder to
// confirm name and city, practice, what the profile still lacks, the nearest tournaments and the news. Pull
// the list down, press F5 or use the refresh button to load it again.
Item {
    id: section
    objectName: "homeSection"

    required property SessionContext session
    // The root navigator: tournaments, news and the profile screens open above the shell.
    required property Navigator navigator
    property bool shown: false
    // The shell found a running game and offers the return to it.
    property bool offersReturn: false
    readonly property alias model: home

    // "Вернуться в игру".
    signal resumeRequested()
    // The tournaments section of the shell.
    signal tournamentsRequested()

    K4HomeState {
        id: home
        objectName: "homeModel"
        session: section.session
        navigator: section.navigator
        shown: section.shown
        gameRunning: section.offersReturn
        onTournamentOpened: id => section.openTournament(id)
        onTournamentsRequested: section.tournamentsRequested()
        onNewsOpened: news => section.navigator.open("newsDetail", { news: news })
    }

    NotificationUnreadCount {
        id: unread
        objectName: "homeUnreadCount"
        session: section.session
        navigator: section.navigator
        shown: section.shown
    }

    function openTournament(id) {
        home.openAbove("tournamentDetail", { session: section.session, tournamentId: id })
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: section.visible && section.navigator.depth === 1
        onActivated: home.load()
    }

    K4State {
        objectName: "homeState"
        anchors.fill: parent
        visible: home.state !== K4HomeState.Ready
        iconName: home.state === K4HomeState.Failed ? "cloud_off" : "radar"
        title: home.state === K4HomeState.Failed ? "Главная временно недоступна" : "Загружаем арену"
        hasAction: home.state === K4HomeState.Failed
        onAction: home.load()
    }

    Flickable {
        id: scroller
        objectName: "homeContent"
        anchors.fill: parent
        visible: home.state === K4HomeState.Ready
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Pulled down past the top and let go: load again.
        onDragEnded: if (contentY < -ArenaTheme.space32) home.load()

        Column {
            id: body
            x: (scroller.width - width) / 2
            y: ArenaTheme.space8
            width: Math.min(scroller.width - 2 * ArenaTheme.space8, 820)
            spacing: ArenaTheme.space8

            RowLayout {
                width: parent.width
                spacing: ArenaTheme.space7
                K4PlayerAvatar {
                    size: 52
                    avatarKey: home.avatarKey
                    apiBaseUrl: section.session.config.apiBaseUrl
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: ArenaTheme.space1
                    K4Text {
                        objectName: "homeGreeting"
                        Layout.fillWidth: true
                        text: home.greeting
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.ExtraBold
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: "Твой путь к вершине"
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.smallBodySize
                        elide: Text.ElideRight
                    }
                }
                K4RoundIcon {
                    objectName: "homeRefresh"
                    iconName: "refresh"
                    accessibleName: "Обновить"
                    onClicked: home.load()
                }
                K4RoundIcon {
                    objectName: "homeNotifications"
                    implicitWidth: 42
                    implicitHeight: 42
                    iconName: unread.count > 0 ? "notifications" : "notifications_none"
                    accessibleName: unread.accessibleName
                    background: Rectangle {
                        radius: width / 2
                        color: ArenaTheme.panel
                        border.width: parent.activeFocus ? 2 : ArenaTheme.lineWidth
                        border.color: parent.activeFocus ? ArenaTheme.accent : ArenaTheme.line
                    }
                    onClicked: unread.openInbox()

                    // The number of unread notifications, on the bell's upper right.
                    Rectangle {
                        objectName: "homeUnreadBadge"
                        visible: unread.count > 0
                        x: parent.width - width * 0.75
                        y: -height / 4
                        width: Math.max(height, badgeText.implicitWidth + 2 * ArenaTheme.space3)
                        height: badgeText.implicitHeight + 2 * ArenaTheme.space1
                        radius: height / 2
                        color: ArenaTheme.accent
                        Accessible.ignored: true
                        K4Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: unread.count > 99 ? "99+" : String(unread.count)
                            color: ArenaTheme.textOnAccent
                            font.pixelSize: ArenaTheme.captionSize
                            font.weight: Font.ExtraBold
                            Accessible.ignored: true
                        }
                    }
                }
            }

            K4Card {
                objectName: "identityReminder"
                width: parent.width
                visible: home.identityReminder
                accent: ArenaTheme.warning
                implicitHeight: reminderColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: reminderColumn
                    width: parent.width
                    spacing: ArenaTheme.space4
                    K4Text {
                        Layout.fillWidth: true
                        text: "Подтвердите имя и город для турниров"
                        color: ArenaTheme.warning
                        font.pixelSize: ArenaTheme.largeBodySize
                        font.weight: Font.Bold
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.Heading
                    }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: home.identityReminderText
                        color: ArenaTheme.mutedTextLight
                        font.pixelSize: ArenaTheme.middleBodySize
                    }
                    K4LinkButton {
                        objectName: "openIdentity"
                        text: "Открыть подтверждение"
                        onClicked: home.openAbove("tournamentIdentity", { session: section.session })
                    }
                }
            }

            K4Card {
                objectName: "resumeOffer"
                width: parent.width
                visible: home.gameRunning
                accent: ArenaTheme.warning
                implicitHeight: resumeColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: resumeColumn
                    width: parent.width
                    spacing: ArenaTheme.space8
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space7
                        K4Icon { name: "sports_esports"; size: 36; color: ArenaTheme.warning }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: ArenaTheme.space2
                            K4Text {
                                objectName: "resumeTitle"
                                Layout.fillWidth: true
                                text: "Ваша игра продолжается"
                                font.pixelSize: ArenaTheme.titleSize
                                font.weight: Font.ExtraBold
                                wrapMode: Text.WordWrap
                                Accessible.role: Accessible.Heading
                            }
                            K4Text {
                                objectName: "resumeMessage"
                                Layout.fillWidth: true
                                text: "Вернитесь к текущему вопросу."
                                color: ArenaTheme.mutedTextLight
                                font.pixelSize: ArenaTheme.middleBodySize
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                    K4Action {
                        objectName: "resumeGame"
                        Layout.fillWidth: true
                        label: "Вернуться в игру"
                        iconName: "play_arrow"
                        energetic: true
                        large: true
                        onClicked: section.resumeRequested()
                    }
                }
            }

            K4TournamentHero {
                objectName: "homeHero"
                width: parent.width
                visible: !home.gameRunning
                tournament: home.featured
                onAction: home.openFeatured()
            }

            PracticeEntry {
                width: parent.width
                navigator: section.navigator
                session: section.session
            }

            K4ProfileReadiness {
                width: parent.width
                profile: home.profile
                onActivated: home.openAbove("profileEdit", {
                    session: section.session,
                    publicProfile: home.publicProfile,
                    privateAccount: home.privateAccount,
                    choosePhoto: false,
                    ageLeagueLocked: false
                })
            }

            RowLayout {
                width: parent.width
                K4Section {
                    Layout.fillWidth: true
                    text: "Ближайшие турниры"
                }
                K4LinkButton {
                    objectName: "allTournaments"
                    Layout.alignment: Qt.AlignBottom
                    text: "Все турниры"
                    onClicked: section.tournamentsRequested()
                }
            }
            K4Card {
                objectName: "noUpcoming"
                width: parent.width
                visible: home.upcoming.count === 0
                implicitHeight: noUpcomingText.implicitHeight + 2 * padding
                K4Paragraph {
                    id: noUpcomingText
                    width: parent.width
                    text: "Новые турниры появятся здесь."
                    color: ArenaTheme.mutedTextLight
                }
            }
            Repeater {
                model: home.upcoming
                delegate: K4TournamentCard {
                    objectName: "homeTournamentCard"
                    width: body.width
                    tone: ArenaTheme.accent
                    favorites: home.favorites
                    onOpened: section.openTournament(tournamentId)
                }
            }

            K4Section {
                width: parent.width
                visible: home.hasNews
                text: "Новости"
            }
            Repeater {
                model: home.news
                delegate: K4Card {
                    id: newsCard
                    required property int index
                    required property string title
                    required property string excerpt
                    width: body.width
                    tappable: true
                    implicitHeight: newsRow.implicitHeight + 2 * padding
                    Accessible.name: title
                    Accessible.description: excerpt
                    onTapped: home.openNews(index)
                    RowLayout {
                        id: newsRow
                        width: parent.width
                        spacing: ArenaTheme.space7
                        K4Icon { name: "newspaper"; size: ArenaTheme.iconSize; color: ArenaTheme.accent }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: ArenaTheme.space2
                            K4Text {
                                Layout.fillWidth: true
                                text: newsCard.title
                                font.pixelSize: ArenaTheme.largeBodySize
                                font.weight: Font.Bold
                                wrapMode: Text.WordWrap
                                Accessible.ignored: true
                            }
                            K4Text {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: newsCard.excerpt
                                color: ArenaTheme.mutedText
                                font.pixelSize: ArenaTheme.smallBodySize
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }
                        K4Icon { name: "chevron_right"; size: ArenaTheme.iconSize; color: ArenaTheme.mutedText }
                    }
                }
            }
            K4LinkButton {
                objectName: "newsRetry"
                visible: home.newsUnavailable
                text: "Новости не загрузились · Повторить"
                onClicked: home.load()
            }
        }
    }

    // The passing notice ("Не удалось открыть новость…").
    K4Paragraph {
        objectName: "homeNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ArenaTheme.space12
        width: Math.min(parent.width - 2 * ArenaTheme.space8, 520)
        visible: text.length > 0
        text: home.notice
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.AlertMessage
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -ArenaTheme.space6
            radius: ArenaTheme.buttonRadius
            color: ArenaTheme.dialog
            border.width: ArenaTheme.lineWidth
            border.color: ArenaTheme.error
        }
    }
}
