import QtQuick
import QtQuick.Layouts
import Velmarisa

// What a signed-in player sees: five sections, a navigation column on wide windows and a bottom bar on
// narrow ones. Every section stays alive while hidden, so its state and scroll position persist.
Item {
    id: app

    property AuthController controller
    // The root navigator, for screens pushed above the shell.
    property var navigator: null
    readonly property bool wide: width >= ArenaTheme.desktopBreakpoint
    property alias section: shellModel.section

    ProductShell { id: shellModel }

    ShellNavigationColumn {
        id: column
        visible: app.wide
        width: 236
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        shell: shellModel
    }

    Item {
        id: sectionArea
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
                    sourceComponent: index === 1 ? tournamentsSection
                                                                                : placeholderSection
                    Component {
                        id: placeholderSection
                        ShellSectionPlaceholder {
                            title: sectionLoader.modelData
                            iconName: shellModel.icons[sectionLoader.index]
                        }
                    }
                    Component {
                        id: tournamentsSection
                        K4Tournaments {
                            controller: app.controller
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
        visible: !app.wide
        height: 58
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        shell: shellModel
    }
}
