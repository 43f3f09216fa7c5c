import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Tournaments

// The rules of a tournament: the four steps of play, the organiser's rules material, a warning.
K4DetailScaffold {
    id: page
    objectName: "tournamentRulesPage"

    required property var tournament
    required property Navigator navigator

    contentWidth: 920
    header: K4TitleBar {
        title: "Правила"
        onBack: page.navigator.back()
    }

    K4TournamentRules {
        id: rules
        tournament: page.tournament
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: ArenaTheme.space8

            K4Card {
                Layout.fillWidth: true
                implicitHeight: heading.implicitHeight + 2 * padding
                RowLayout {
                    id: heading
                    width: parent.width
                    spacing: ArenaTheme.space8
                    Image {
                        source: "qrc:/" + rules.trophyAsset
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    K4Text {
                        objectName: "rulesTitle"
                        Layout.fillWidth: true
                        text: rules.title
                        color: ArenaTheme.text
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.ExtraBold
                        wrapMode: Text.WordWrap
                    }
                }
            }

            K4Card {
                Layout.fillWidth: true
                implicitHeight: steps.implicitHeight + 2 * padding
                ColumnLayout {
                    id: steps
                    width: parent.width
                    spacing: ArenaTheme.space6
                    Repeater {
                        model: rules.steps
                        ColumnLayout {
                            id: step
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: ArenaTheme.space6
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: ArenaTheme.space7
                                Rectangle {
                                    Layout.preferredWidth: 32
                                    Layout.preferredHeight: 32
                                    radius: 16
                                    color: ArenaTheme.alpha(ArenaTheme.accent, 0.14)
                                    K4Text {
                                        anchors.centerIn: parent
                                        text: step.index + 1
                                        color: ArenaTheme.accent
                                        font.pixelSize: ArenaTheme.bodySize
                                        font.weight: Font.ExtraBold
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: ArenaTheme.space1
                                    K4Text {
                                        objectName: "ruleHeadline" + step.index
                                        Layout.fillWidth: true
                                        text: step.modelData.headline
                                        color: ArenaTheme.text
                                        font.pixelSize: ArenaTheme.bodySize
                                        font.weight: Font.Bold
                                        wrapMode: Text.WordWrap
                                    }
                                    K4Paragraph {
                                        Layout.fillWidth: true
                                        text: step.modelData.explanation
                                        color: ArenaTheme.mutedText
                                        font.pixelSize: ArenaTheme.smallBodySize
                                    }
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: ArenaTheme.lineWidth
                                color: ArenaTheme.line
                                visible: step.index < 3
                            }
                        }
                    }
                }
            }

            K4Card {
                objectName: "rulesMaterial"
                Layout.fillWidth: true
                visible: rules.hasRulesMaterial
                implicitHeight: material.implicitHeight + 2 * padding
                K4Paragraph {
                    id: material
                    width: parent.width
                    text: rules.rulesBody
                }
            }

            K4Card {
                Layout.fillWidth: true
                accent: ArenaTheme.warning
                implicitHeight: warning.implicitHeight + 2 * padding
                RowLayout {
                    id: warning
                    width: parent.width
                    spacing: ArenaTheme.space6
                    K4Icon { name: "warning_amber"; size: 22; color: ArenaTheme.warning }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Не закрывайте приложение во время игры"
                        color: ArenaTheme.warning
                    }
                }
            }

            K4Action {
                objectName: "rulesUnderstood"
                Layout.fillWidth: true
                label: "Понятно"
                onClicked: page.navigator.back()
            }
        }
    }
}
