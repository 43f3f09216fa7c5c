import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Results

// The result of a finished tournament, in place of the game screen: the player's place and score, the
// final standings, sharing, and "Завершить просмотр", which emits `finished` (the caller switches the
// shell's section or closes the screen).
K4DetailScaffold {
    id: view
    objectName: "resultView"

    property var result: ({})
    // The service's address, for uploaded avatar photos.
    property url apiBaseUrl
    readonly property alias model: outcome
    readonly property bool wide: width >= ArenaTheme.desktopBreakpoint

    signal finished()

    contentWidth: 1040
    header: Item {
        implicitHeight: 64
        K4Text {
            anchors.left: parent.left
            anchors.leftMargin: ArenaTheme.space12
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: shareButton.left
            text: "Итоги турнира"
            color: ArenaTheme.text
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        K4RoundIcon {
            id: shareButton
            objectName: "shareButton"
            anchors.right: parent.right
            anchors.rightMargin: ArenaTheme.space4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "share"
            accessibleName: "Поделиться"
            onClicked: outcome.share()
        }
    }

    ResultViewState {
        id: outcome
        result: view.result
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: layout.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        GridLayout {
            id: layout
            x: 20
            y: 8
            width: page.width - 40
            columns: view.wide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            // The player's outcome and the actions.
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: !view.wide
                Layout.preferredWidth: view.wide ? 400 : -1
                spacing: ArenaTheme.space8

                K4Card {
                    Layout.fillWidth: true
                    padding: ArenaTheme.space12
                    accent: ArenaTheme.accent
                    ColumnLayout {
                        width: parent.width
                        spacing: ArenaTheme.space5
                        K4Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: "ТУРНИР ЗАВЕРШЁН"
                            color: ArenaTheme.accent
                            font.pixelSize: ArenaTheme.smallBodySize
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 1.5
                        }
                        K4Text {
                            objectName: "placeTitle"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: outcome.placeTitle
                            color: ArenaTheme.text
                            font.pixelSize: outcome.hasOwnRow ? ArenaTheme.placeSize : ArenaTheme.headlineSize
                            font.weight: Font.Black
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        // The place picture in a ring.
                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: ArenaTheme.space3
                            implicitWidth: 176
                            implicitHeight: 176
                            radius: width / 2
                            color: ArenaTheme.alpha(ArenaTheme.accent, 0.06)
                            border.width: 3
                            border.color: ArenaTheme.alpha(ArenaTheme.accent, 0.55)
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: ArenaTheme.space4
                                radius: width / 2
                                color: "transparent"
                                border.width: 1
                                border.color: ArenaTheme.alpha(ArenaTheme.secondary, 0.5)
                            }
                            Image {
                                objectName: "placePicture"
                                anchors.centerIn: parent
                                width: 132
                                height: 132
                                source: "qrc:/" + outcome.placePicture
                                sourceSize.width: 264; sourceSize.height: 264
                                fillMode: Image.PreserveAspectFit
                                smooth: true
                                mipmap: true
                                Accessible.ignored: true
                            }
                        }
                    }
                }

                K4Card {
                    objectName: "ownScoreCard"
                    Layout.fillWidth: true
                    visible: outcome.hasOwnRow
                    padding: ArenaTheme.space9
                    ColumnLayout {
                        width: parent.width
                        spacing: ArenaTheme.space1
                        K4Text {
                            text: "ВАШ РЕЗУЛЬТАТ"
                            color: ArenaTheme.mutedText
                            font.pixelSize: ArenaTheme.smallLabelSize
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 1.2
                        }
                        RowLayout {
                            spacing: ArenaTheme.space5
                            K4Text {
                                objectName: "ownScore"
                                text: outcome.scoreText
                                color: ArenaTheme.text
                                font.pixelSize: ArenaTheme.numeralSize
                                font.weight: Font.Black
                            }
                            K4Text {
                                Layout.alignment: Qt.AlignBaseline
                                text: "ОЧКОВ"
                                color: ArenaTheme.accent
                                font.pixelSize: ArenaTheme.middleBodySize
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                }

                K4Action {
                    objectName: "openStandingsSheet"
                    Layout.fillWidth: true
                    label: "Турнирная таблица"
                    iconName: "format_list_numbered"
                    onClicked: sheet.open()
                }
                K4OutlinedButton {
                    objectName: "finishViewing"
                    Layout.fillWidth: true
                    text: "Завершить просмотр"
                    onClicked: view.finished()
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: ArenaTheme.space4
                K4Section {
                    Layout.fillWidth: true
                    topPadding: view.wide ? 0 : ArenaTheme.space9
                    text: "Итоговая таблица"
                }
                TournamentStandings {
                    objectName: "finalStandings"
                    apiBaseUrl: view.apiBaseUrl
                    Layout.fillWidth: true
                    rows: outcome.standings
                }
            }
        }
    }

    ResultStandingsSheet {
        id: sheet
        rows: outcome.standings
        apiBaseUrl: view.apiBaseUrl
    }

    // The short message after the text went to the clipboard.
    Rectangle {
        objectName: "shareNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ArenaTheme.space12
        visible: outcome.notice.length > 0
        width: noticeText.implicitWidth + 40
        height: ArenaTheme.controlHeight
        radius: 12
        color: ArenaTheme.panel
        border.width: ArenaTheme.lineWidth
        border.color: ArenaTheme.line
        Accessible.role: Accessible.AlertMessage
        Accessible.name: outcome.notice
        K4Text {
            id: noticeText
            anchors.centerIn: parent
            text: outcome.notice
            color: ArenaTheme.text
            font.pixelSize: ArenaTheme.middleBodySize
        }
    }
}
