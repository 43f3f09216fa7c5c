pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The screen "Лиги": the age leagues when the service runs them, else the standard and special leagues with
// applications. Pull the list down, press F5 or use the title bar's action to load it again.
K4DetailScaffold {
    id: page
    objectName: "leagueCatalogPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: catalog

    contentWidth: 760
    header: K4TitleBar {
        title: "Лиги"
        onBack: page.navigator.back()
        K4RoundIcon {
            objectName: "leagueCatalogRefresh"
            iconName: "refresh"
            accessibleName: "Обновить"
            onClicked: catalog.reload()
        }
    }

    LeagueCatalog {
        id: catalog
        objectName: "leagueCatalog"
        session: page.session
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        // Pages below the top one are hidden; only the shown page takes the key.
        enabled: page.visible
        onActivated: catalog.reload()
    }

    K4State {
        objectName: "leagueCatalogState"
        anchors.fill: parent
        visible: catalog.loadState !== LeagueCatalog.Ready
        iconName: catalog.loadState === LeagueCatalog.Failed ? "cloud_off" : "shield"
        title: catalog.loadState === LeagueCatalog.Failed ? "Лиги временно недоступны" : "Загружаем лиги"
        hasAction: catalog.loadState === LeagueCatalog.Failed
        onAction: catalog.reload()
    }

    FocusScope {
        id: officialLeagues
        readonly property bool shown: catalog.loadState === LeagueCatalog.Ready && catalog.ageRegime
        anchors.fill: parent
        visible: shown
        Repeater {
            model: officialLeagues.shown ? 1 : 0
            OfficialLeaguesView {
                anchors.fill: parent
                session: page.session
                navigator: page.navigator
                catalog: page.model
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "leagueCatalogList"
        anchors.fill: parent
        visible: catalog.loadState === LeagueCatalog.Ready && !catalog.ageRegime
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Pulled down past the top and let go: load again.
        onDragEnded: if (contentY < -ArenaTheme.space32) catalog.reload()

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height
            running: catalog.reloading
            visible: running
            Accessible.name: "Обновляем лиги"
        }

        Column {
            id: body
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Card {
                objectName: "ratingCard"
                width: parent.width
                implicitHeight: ratingColumn.implicitHeight + 2 * padding
                accent: ArenaTheme.accent
                Accessible.name: catalog.ratingLine
                ColumnLayout {
                    id: ratingColumn
                    width: parent.width
                    spacing: ArenaTheme.space4
                    K4Text {
                        Layout.fillWidth: true
                        text: catalog.ratingLine
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.ExtraBold
                        wrapMode: Text.WordWrap
                    }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Стандартная лига — ваш уровень по общему рейтингу. Она меняется автоматически, заявка не нужна. Специальные лиги объединяют отдельные сообщества: вступление по заявке или назначению администратора."
                        color: ArenaTheme.mutedTextLight
                        font.pixelSize: ArenaTheme.middleBodySize
                    }
                }
            }

            K4Section {
                width: parent.width
                text: "Стандартные лиги"
            }
            Repeater {
                model: catalog.standardLeagues
                LeagueCard {
                    onApplyRequested: (code, title) => applyDialog.ask(code, title)
                    onWithdrawRequested: code => catalog.withdraw(code)
                }
            }

            K4Section {
                width: parent.width
                text: "Специальные лиги"
            }
            K4Paragraph {
                width: parent.width
                text: "Например, студенческие, школьные, городские или клубные."
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.middleBodySize
            }
            Repeater {
                model: catalog.specialLeagues
                LeagueCard {
                    onApplyRequested: (code, title) => applyDialog.ask(code, title)
                    onWithdrawRequested: code => catalog.withdraw(code)
                }
            }
            K4Card {
                objectName: "noSpecialLeagues"
                width: parent.width
                visible: !catalog.hasSpecialLeagues
                implicitHeight: noneText.implicitHeight + 2 * padding
                Accessible.name: noneText.text
                K4Paragraph {
                    id: noneText
                    width: parent.width
                    text: "Сейчас специальных лиг нет."
                    color: ArenaTheme.mutedTextLight
                }
            }
        }
    }

    K4Paragraph {
        objectName: "leagueCatalogNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ArenaTheme.space12
        width: Math.min(parent.width - 2 * ArenaTheme.space8, 520)
        visible: text.length > 0
        text: catalog.notice
        color: ArenaTheme.error
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.AlertMessage
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -ArenaTheme.space6
            radius: ArenaTheme.buttonRadius
            color: ArenaTheme.dialog
            border.width: ArenaTheme.lineWidth
            border.color: ArenaTheme.line
        }
    }

    K4Dialog {
        id: applyDialog
        objectName: "applyDialog"
        maximumWidth: 520

        property string code
        property string title

        function ask(code, title) {
            applyDialog.code = code
            applyDialog.title = title
            comment.text = ""
            applyDialog.open()
            comment.forceActiveFocus()
        }
        // The field is released whatever happens next.
        onClosed: comment.text = ""

        height: applyColumn.implicitHeight + topPadding + bottomPadding

        ColumnLayout {
            id: applyColumn
            width: parent.width
            spacing: ArenaTheme.space8
            K4Text {
                objectName: "applyDialogTitle"
                Layout.fillWidth: true
                text: applyDialog.title
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            K4Text {
                text: "Комментарий"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallLabelSize
                font.weight: Font.DemiBold
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: comment.font.pixelSize * 1.4 * 4 + comment.topPadding + comment.bottomPadding
                TextArea {
                    id: comment
                    objectName: "applyComment"
                    placeholderText: "Расскажите, почему хотите вступить"
                    placeholderTextColor: ArenaTheme.mutedText
                    wrapMode: TextEdit.Wrap
                    color: ArenaTheme.text
                    font.family: ArenaTheme.fontFamily
                    font.pixelSize: ArenaTheme.bodySize
                    Accessible.name: "Комментарий"
                    Accessible.description: placeholderText
                    onTextChanged: {
                        const limited = catalog.limitedComment(text)
                        if (limited !== text)
                            text = limited
                    }
                    background: Rectangle {
                        radius: ArenaTheme.buttonRadius
                        color: ArenaTheme.panel
                        border.width: comment.activeFocus ? 2 : ArenaTheme.lineWidth
                        border.color: comment.activeFocus ? ArenaTheme.accent : ArenaTheme.line
                    }
                }
            }
            K4Text {
                objectName: "applyCommentCounter"
                Layout.alignment: Qt.AlignRight
                text: comment.length + "/" + catalog.commentLimit
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallLabelSize
                Accessible.name: "Символов: " + text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space6
                Item { Layout.fillWidth: true }
                K4LinkButton {
                    objectName: "applyCancel"
                    text: "Отмена"
                    onClicked: applyDialog.close()
                }
                K4Action {
                    objectName: "applySend"
                    label: "Отправить"
                    onClicked: {
                        const text = comment.text
                        applyDialog.close()
                        catalog.apply(applyDialog.code, text)
                    }
                }
            }
        }
    }
}
