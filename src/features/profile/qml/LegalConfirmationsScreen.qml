pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Profile

// "Документы и согласия": one card per legal document, each confirmed or withdrawn on its own.
Item {
    id: screen
    objectName: "legalConfirmationsScreen"

    required property LegalConfirmations model

    K4State {
        objectName: "legalState"
        anchors.fill: parent
        visible: screen.model.state !== LegalConfirmations.Ready
        iconName: screen.model.state === LegalConfirmations.Failed ? "cloud_off" : "policy"
        title: screen.model.state === LegalConfirmations.Failed ? "Не удалось загрузить документы"
                                                                 : "Загружаем документы"
        message: screen.model.state === LegalConfirmations.Failed ? "Отметки не изменены." : ""
        hasAction: screen.model.state === LegalConfirmations.Failed
        onAction: screen.model.load()
    }

    Flickable {
        id: scroller
        objectName: "legalContent"
        anchors.fill: parent
        visible: screen.model.state === LegalConfirmations.Ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                Layout.fillWidth: true
                text: "Документы и согласия"
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.smallLabelSize
                font.weight: Font.ExtraBold
            }
            K4Text {
                Layout.fillWidth: true
                text: "Ваши документы"
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Каждое подтверждение — отдельное решение. Фото, реклама и автоплатежи сюда не входят."
                color: ArenaTheme.mutedText
            }
            K4Paragraph {
                objectName: "legalDisabled"
                Layout.fillWidth: true
                visible: !screen.model.enabled
                text: "Оператор готовит документы. Обязательные подтверждения пока не включены; доступ к приложению не меняется."
                color: ArenaTheme.warning
            }
            K4Paragraph {
                objectName: "legalMessage"
                Layout.fillWidth: true
                visible: text.length > 0
                text: screen.model.message
                color: ArenaTheme.accent
                font.weight: Font.DemiBold
                Accessible.role: Accessible.AlertMessage
            }
            Repeater {
                model: screen.model.documents
                LegalDocumentCard {
                    Layout.fillWidth: true
                    onReadRequested: screen.model.openDocument(code)
                    onTickRequested: ticked => screen.model.setTicked(code, ticked)
                    onSaveRequested: screen.model.save(code)
                    onWithdrawRequested: withdrawal.ask(code)
                }
            }
            K4Paragraph {
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space4
                text: "Для ребёнка нужен отдельный родительский сценарий. Разрешение на участие не заменяет согласия на обработку и публикацию данных."
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
            }
        }
    }

    LegalWithdrawalDialog {
        id: withdrawal
        objectName: "legalWithdrawal"
        onConfirmed: code => screen.model.withdraw(code)
    }
}
