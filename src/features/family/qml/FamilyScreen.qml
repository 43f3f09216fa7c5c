pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family

// "Семейный кабинет": the guardian's children, the way to add a child account, and each child's screen.
K4DetailScaffold {
    id: page
    objectName: "familyPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: family

    contentWidth: 760
    header: K4TitleBar {
        title: "Семейный кабинет"
        onBack: page.navigator.back()
    }

    FamilyScreenState {
        id: family
        objectName: "familyScreen"
        session: page.session
        navigator: page.navigator
    }

    K4State {
        objectName: "familyState"
        anchors.fill: parent
        visible: family.state !== FamilyScreenState.Ready
        iconName: family.state === FamilyScreenState.Failed ? "cloud_off" : "family_restroom"
        title: family.state === FamilyScreenState.Failed ? "Не удалось загрузить семью" : "Загружаем семью"
        message: family.state === FamilyScreenState.Failed ? "Проверьте соединение и повторите загрузку." : ""
        hasAction: family.state === FamilyScreenState.Failed
        onAction: family.load()
    }

    Flickable {
        id: scroller
        objectName: "familyContent"
        anchors.fill: parent
        visible: family.state === FamilyScreenState.Ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Pulled down past the top: the list again.
        onDragEnded: if (contentY < -ArenaTheme.space24) family.load()

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                Layout.fillWidth: true
                text: "Дети под вашим контролем"
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "1. Создайте анкету ребёнка\n2. Подтвердите его почту\n3. Разрешите участие и проверьте доступ"
                color: ArenaTheme.mutedText
            }
            K4Action {
                objectName: "addChild"
                Layout.fillWidth: true
                label: "Добавить ребёнка"
                iconName: "person_add"
                enabled: family.canCreate
                onClicked: createDialog.open()
            }
            K4Paragraph {
                objectName: "createNotice"
                Layout.fillWidth: true
                visible: text.length > 0
                text: family.createNotice
                color: ArenaTheme.mutedText
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "У каждого ребёнка — свой вход, возрастная лига и результаты. Разрешения на участие и фото оформляются отдельно."
                font.pixelSize: ArenaTheme.middleBodySize
            }
            K4Card {
                objectName: "noChildren"
                Layout.fillWidth: true
                visible: !family.hasChildren
                implicitHeight: empty.implicitHeight + 2 * padding
                ColumnLayout {
                    id: empty
                    width: parent.width
                    spacing: ArenaTheme.space3
                    K4Text {
                        Layout.fillWidth: true
                        text: "Детей пока нет"
                        font.pixelSize: ArenaTheme.sectionSize
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Добавьте ребёнка от 6 до 17 лет."
                        color: ArenaTheme.mutedText
                    }
                }
            }
            Repeater {
                model: family.children
                delegate: FamilyChildCard {
                    id: card
                    Layout.fillWidth: true
                    onTapped: family.openChild(card.childId)
                }
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Уже существующий детский аккаунт не создавайте повторно. Для безопасной привязки обратитесь в поддержку — чужой профиль нельзя присоединить только по ID."
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
            }
        }
    }

    CreateChildDialog {
        id: createDialog
        session: page.session
        onCreated: childId => family.childCreated(childId)
    }
}
