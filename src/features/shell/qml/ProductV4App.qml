import QtQuick
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Shell

// What a signed-in player sees: five sections, a navigation column on wide windows and a bottom bar on
// narrow ones. A section is made when first shown and stays alive while hidden, so its state and scroll
// position persist. Before the sections show, the active-game gate asks whether a game is running and offers
// the return to it.
Item {
    id: app

    required property SessionContext session
    // The root navigator, for screens opened above the shell.
    required property Navigator navigator
    readonly property bool wide: width >= ArenaTheme.desktopBreakpoint
    property alias section: shellModel.section

    // The application's display preferences, which the settings screen changes.
    property ArenaPreferences preferences: null

    ProductShell { id: shellModel }

    ActiveGameGate {
        id: gate
        objectName: "activeGameGate"
        session: app.session
        onSectionRequested: section => shellModel.section = section
    }
    readonly property bool sectionsShown: gate.stage === ActiveGameGate.Sections

    // A game opened from a tournament screen ended with its result viewed.
    Connections {
        target: app.navigator
        function onGameResultFinished() { gate.finishResult() }
    }

    // The running game the player chose to return to, in place of the sections.
    K4PageLoader {
        id: activeGameScreen
        objectName: "activeGameScreen"
        anchors.fill: parent
        active: gate.stage === ActiveGameGate.Game
        // The keyboard goes to the game at once: its keys choose, send and leave.
        onLoaded: activeGameScreen.forceActiveFocus()
        page: K4PageSource {
            url: Qt.resolvedUrl("../Gameplay/LiveGameScreen.qml")
            properties: ({
                focus: true,
                session: app.session,
                navigator: app.navigator,
                activeGame: Qt.binding(() => gate.activeGame),
                closesOnLeave: false,
                closesOnFinish: false
            })
        }
        Connections {
            target: activeGameScreen.item
            function onLeaveRequested() { gate.leaveGame() }
            function onResultFinished() { gate.finishResult() }
        }
    }

    // On the window's own backdrop: a page of its own would paint a second one, a window-sized image kept
    // for the life of the shell.
    K4DesktopContent {
        objectName: "activeGameCheck"
        anchors.fill: parent
        visible: gate.stage === ActiveGameGate.Checking || gate.stage === ActiveGameGate.Failed
        contentWidth: 920
        K4State {
            anchors.fill: parent
            iconName: gate.stage === ActiveGameGate.Failed ? "cloud_off" : "sync"
            title: gate.stage === ActiveGameGate.Failed ? "Не удалось проверить активную игру"
                                                         : "Восстанавливаем игру"
            message: gate.stage === ActiveGameGate.Failed
                     ? "Повторите подключение, чтобы безопасно продолжить."
                     : "Проверяем, есть ли незавершённый турнир."
            hasAction: gate.stage === ActiveGameGate.Failed
            onAction: gate.check()
        }
    }

    ShellNavigationColumn {
        id: column
        visible: app.wide && app.sectionsShown
        width: 236
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        shell: shellModel
    }

    Item {
        id: sectionArea
        visible: app.sectionsShown
        anchors {
            left: app.wide ? column.right : parent.left
            right: parent.right
            top: parent.top
            bottom: app.wide ? parent.bottom : bar.top
        }

        StackLayout {
            objectName: "sections"
            width: Math.min(parent.width, 1280)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            currentIndex: shellModel.section

            ShellSection {
                id: homeSection
                objectName: "section0"
                shown: shellModel.section === 0
                page: K4PageSource {
                    url: Qt.resolvedUrl("../Home/K4Home.qml")
                    properties: ({
                        session: app.session,
                        navigator: app.navigator,
                        shown: Qt.binding(() => homeSection.shown),
                        offersReturn: Qt.binding(() => gate.offersReturn)
                    })
                }
                Connections {
                    target: homeSection.item
                    function onResumeRequested() { gate.acceptResume() }
                    function onTournamentsRequested() { shellModel.openTournaments() }
                }
            }
            ShellSection {
                id: tournamentsSection
                objectName: "section1"
                shown: shellModel.section === 1
                page: K4PageSource {
                    url: Qt.resolvedUrl("../Tournaments/K4Tournaments.qml")
                    properties: ({
                        session: app.session,
                        navigator: app.navigator,
                        shown: Qt.binding(() => tournamentsSection.shown)
                    })
                }
            }
            ShellSection {
                id: awardsSection
                objectName: "section2"
                shown: shellModel.section === 2
                page: K4PageSource {
                    url: Qt.resolvedUrl("../Ratings/K4AchievementsPage.qml")
                    properties: ({ session: app.session, shown: Qt.binding(() => awardsSection.shown) })
                }
            }
            ShellSection {
                id: ratingSection
                objectName: "section3"
                shown: shellModel.section === 3
                page: K4PageSource {
                    url: Qt.resolvedUrl("../Ratings/K4RatingSection.qml")
                    properties: ({
                        session: app.session,
                        navigator: app.navigator,
                        shown: Qt.binding(() => ratingSection.shown)
                    })
                }
            }
            ShellSection {
                id: profileSection
                objectName: "section4"
                shown: shellModel.section === 4
                page: K4PageSource {
                    url: Qt.resolvedUrl("../Account/K4Profile.qml")
                    properties: ({
                        session: app.session,
                        navigator: app.navigator,
                        shown: Qt.binding(() => profileSection.shown),
                        preferences: Qt.binding(() => app.preferences)
                    })
                }
                Connections {
                    target: profileSection.item
                    function onAwardsRequested() { shellModel.openAwards() }
                }
            }
        }
    }

    ShellBottomBar {
        id: bar
        visible: !app.wide && app.sectionsShown
        height: 58
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        shell: shellModel
    }
}
