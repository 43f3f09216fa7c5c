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
    Loader {
        objectName: "activeGameScreen"
        anchors.fill: parent
        active: gate.stage === ActiveGameGate.Game
        // The keyboard goes to the game at once: its keys choose, send and leave.
        onLoaded: forceActiveFocus()
        sourceComponent: LiveGameScreen {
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

            Repeater {
                model: shellModel.labels
                Loader {
                    id: sectionLoader
                    required property int index
                    required property string modelData
                    objectName: "section" + index
                    sourceComponent: index === 0 ? homeSection
                                                 : index === 1 ? tournamentsSection
                                                 : index === 2 ? awardsSection
                                                 : index === 3 ? ratingSection
                                                 : profileSection
                    Component {
                        id: homeSection
                        K4Home {
                            session: app.session
                            navigator: app.navigator
                            shown: shellModel.section === sectionLoader.index
                            offersReturn: gate.offersReturn
                            onResumeRequested: gate.acceptResume()
                            onTournamentsRequested: shellModel.openTournaments()
                        }
                    }
                    Component {
                        id: awardsSection
                        K4AchievementsPage {
                            session: app.session
                            shown: shellModel.section === sectionLoader.index
                        }
                    }
                    Component {
                        id: ratingSection
                        K4RatingSection {
                            session: app.session
                            navigator: app.navigator
                            shown: shellModel.section === sectionLoader.index
                        }
                    }
                    Component {
                        id: profileSection
                        K4Profile {
                            session: app.session
                            navigator: app.navigator
                            shown: shellModel.section === sectionLoader.index
                            onAwardsRequested: shellModel.openAwards()
                            preferences: app.preferences
                        }
                    }
                    Component {
                        id: tournamentsSection
                        K4Tournaments {
                            session: app.session
                            navigator: app.navigator
                            shown: shellModel.section === sectionLoader.index
                        }
                    }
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
