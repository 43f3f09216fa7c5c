pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Account
import Velmarisa.Gameplay
import Velmarisa.Home
import Velmarisa.Ratings
import Velmarisa.Tournaments
import Velmarisa.Shell

// What a signed-in player sees: five sections, a navigation column on wide windows and a bottom bar on
// narrow ones. Every section stays alive while hidden, so its state and scroll position persist. Before the
// sections show, the active-game gate asks whether a game is running and offers the return to it.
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
    FocusScope {
        id: activeGameScreen
        objectName: "activeGameScreen"
        anchors.fill: parent
        Instantiator {
            model: gate.stage === ActiveGameGate.Game ? 1 : 0
            // Off the screen at once; the object itself is deleted later.
            onObjectRemoved: (index, object) => object.parent = null
            // The keyboard goes to the game at once: its keys choose, send and leave.
            onObjectAdded: activeGameScreen.forceActiveFocus()
            LiveGameScreen {
                parent: activeGameScreen
                anchors.fill: parent
                focus: true
                session: app.session
                navigator: app.navigator
                activeGame: gate.activeGame
                closesOnLeave: false
                closesOnFinish: false
                onLeaveRequested: gate.leaveGame()
                onResultFinished: gate.finishResult()
            }
        }
    }

    K4DetailScaffold {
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

            // The five sections, in the order of their labels.
            FocusScope {
                objectName: "section0"
                K4Home {
                    anchors.fill: parent
                    session: app.session
                    navigator: app.navigator
                    shown: shellModel.section === 0
                    offersReturn: gate.offersReturn
                    onResumeRequested: gate.acceptResume()
                    onTournamentsRequested: shellModel.openTournaments()
                }
            }
            FocusScope {
                objectName: "section1"
                K4Tournaments {
                    anchors.fill: parent
                    session: app.session
                    navigator: app.navigator
                    shown: shellModel.section === 1
                }
            }
            FocusScope {
                objectName: "section2"
                K4AchievementsPage {
                    anchors.fill: parent
                    session: app.session
                    shown: shellModel.section === 2
                }
            }
            FocusScope {
                objectName: "section3"
                K4RatingSection {
                    anchors.fill: parent
                    session: app.session
                    navigator: app.navigator
                    shown: shellModel.section === 3
                }
            }
            FocusScope {
                objectName: "section4"
                K4Profile {
                    anchors.fill: parent
                    session: app.session
                    navigator: app.navigator
                    shown: shellModel.section === 4
                    preferences: app.preferences
                    onAwardsRequested: shellModel.openAwards()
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
