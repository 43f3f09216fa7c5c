pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The age leagues inside the catalogue: the player's league, every age league with the move to another, and
// each league's table. Pulling the list down loads the whole catalogue again.
Flickable {
    id: view
    objectName: "officialLeaguesView"

    required property SessionContext session
    required property Navigator navigator
    required property LeagueCatalog catalog
    readonly property alias model: leagues

    contentWidth: width
    contentHeight: body.implicitHeight + 2 * ArenaTheme.space8
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    onDragEnded: if (contentY < -ArenaTheme.space32) leagues.reload()

    OfficialLeagues {
        id: leagues
        objectName: "officialLeagues"
        session: view.session
        catalog: view.catalog
        onConfirmationRequested: (code, title) => confirmDialog.ask(code, title)
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -height
        running: view.catalog.reloading
        visible: running
        Accessible.name: "Обновляем лиги"
    }

    Column {
        id: body
        x: ArenaTheme.space8
        y: ArenaTheme.space8
        width: view.width - 2 * ArenaTheme.space8
        spacing: ArenaTheme.space6

        K4Card {
            objectName: "currentLeagueCard"
            width: parent.width
            implicitHeight: header.implicitHeight + 2 * padding
            accent: ArenaTheme.accent
            Accessible.name: "Ваша лига: " + leagues.currentName

            ColumnLayout {
                id: header
                width: parent.width
                spacing: ArenaTheme.space5
                K4Text {
                    text: "Ваша лига"
                    color: ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.smallLabelSize
                    font.weight: Font.DemiBold
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: ArenaTheme.space7
                    LeaguePicture {
                        size: 60
                        asset: leagues.currentBadgeAsset
                        name: leagues.currentName
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space2
                        K4Text {
                            objectName: "currentLeagueName"
                            Layout.fillWidth: true
                            text: leagues.currentName
                            font.pixelSize: ArenaTheme.titleSize
                            font.weight: Font.ExtraBold
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.Heading
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: leagues.currentRating
                            color: ArenaTheme.accent
                            font.pixelSize: ArenaTheme.middleBodySize
                            font.weight: Font.ExtraBold
                        }
                    }
                }
                K4Paragraph {
                    Layout.fillWidth: true
                    text: leagues.groupLine
                    color: ArenaTheme.mutedTextLight
                    font.pixelSize: ArenaTheme.middleBodySize
                }
                K4Paragraph {
                    objectName: "lockedLine"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: leagues.lockedLine
                    color: ArenaTheme.accent
                    font.pixelSize: ArenaTheme.middleBodySize
                }
            }
        }

        K4Section {
            width: parent.width
            text: "Все лиги"
        }
        K4Paragraph {
            objectName: "choiceError"
            width: parent.width
            visible: text.length > 0
            text: leagues.errorLine
            color: ArenaTheme.error
            font.pixelSize: ArenaTheme.middleBodySize
            Accessible.role: Accessible.AlertMessage
        }

        Repeater {
            model: leagues.leagues
            K4Card {
                id: card
                required property string code
                required property string name
                required property string badgeAsset
                required property string ageRange
                required property string offer
                required property string chooseLabel
                required property bool chooseEnabled
                required property string note
                required property string confirmTitle

                objectName: "ageLeagueCard_" + code
                width: body.width
                implicitHeight: cardRow.implicitHeight + 2 * padding
                accent: offer === "own" ? ArenaTheme.accent : ArenaTheme.line
                Accessible.name: name

                RowLayout {
                    id: cardRow
                    width: parent.width
                    spacing: ArenaTheme.space7
                    LeaguePicture {
                        Layout.alignment: Qt.AlignTop
                        size: 44
                        asset: card.badgeAsset
                        name: card.name
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space3
                        K4Text {
                            Layout.fillWidth: true
                            text: card.name
                            font.pixelSize: ArenaTheme.leadSize
                            font.weight: Font.ExtraBold
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.Heading
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: card.ageRange
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.middleBodySize
                        }
                        K4Text {
                            objectName: "ownLeague"
                            visible: card.offer === "own"
                            text: "Ваша лига"
                            color: ArenaTheme.accent
                            font.pixelSize: ArenaTheme.middleBodySize
                            font.weight: Font.ExtraBold
                        }
                        K4OutlinedButton {
                            objectName: "chooseLeague"
                            visible: card.offer === "choose"
                            text: card.chooseLabel
                            enabled: card.chooseEnabled
                            onClicked: leagues.requestChoice(card.code)
                        }
                        K4Text {
                            objectName: "leagueNote"
                            Layout.fillWidth: true
                            visible: card.offer === "note"
                            text: card.note
                            color: ArenaTheme.mutedTextLight
                            font.pixelSize: ArenaTheme.middleBodySize
                            wrapMode: Text.WordWrap
                        }
                        K4LinkButton {
                            objectName: "leagueTableLink"
                            text: "Рейтинг лиги →"
                            onClicked: view.navigator.open("leagueLeaderboard", { session: view.session,
                                                                                  leagueCode: card.code,
                                                                                  leagueName: card.name })
                        }
                    }
                }
            }
        }

        K4Paragraph {
            width: parent.width
            topPadding: ArenaTheme.space4
            text: "Рейтинг начисляется только за рейтинговые турниры. Тренировка не влияет на зачёт. Смена лиги не переносит в неё ранее набранные баллы."
            color: ArenaTheme.mutedTextLight
            font.pixelSize: ArenaTheme.smallBodySize
        }
    }

    K4Dialog {
        id: confirmDialog
        objectName: "chooseLeagueDialog"
        maximumWidth: 480

        property string code
        property string title

        function ask(code, title) {
            confirmDialog.code = code
            confirmDialog.title = title
            confirmDialog.open()
        }

        height: confirmColumn.implicitHeight + topPadding + bottomPadding

        ColumnLayout {
            id: confirmColumn
            width: parent.width
            spacing: ArenaTheme.space8
            K4Text {
                Layout.fillWidth: true
                text: confirmDialog.title
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Баллы остаются в той лиге, где заработаны. При возвращении прежний зачёт сохраняется. Уже зарегистрированные турниры сохраняют прежнюю лигу; выбор применяется к новым регистрациям."
                color: ArenaTheme.mutedTextLight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space6
                Item { Layout.fillWidth: true }
                K4LinkButton {
                    objectName: "stayButton"
                    text: "Остаться"
                    onClicked: confirmDialog.close()
                }
                K4Action {
                    objectName: "moveButton"
                    label: "Перейти"
                    onClicked: {
                        confirmDialog.close()
                        leagues.choose(confirmDialog.code)
                    }
                }
            }
        }
    }
}
