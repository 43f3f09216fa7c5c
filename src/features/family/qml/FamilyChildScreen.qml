import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family

// "Профиль ребёнка": one child's record, what it still needs for tournaments, and the guardian's actions.
K4DetailScaffold {
    id: page
    objectName: "familyChildPage"

    required property SessionContext session
    required property Navigator navigator
    required property string childId
    readonly property alias model: child

    contentWidth: 760
    header: K4TitleBar {
        title: "Профиль ребёнка"
        onBack: page.navigator.back()
    }

    FamilyChildScreenState {
        id: child
        objectName: "familyChild"
        session: page.session
        navigator: page.navigator
        childId: page.childId
        onContactChallenge: challengeId => contactDialog.show(challengeId)
    }

    K4State {
        objectName: "childState"
        anchors.fill: parent
        visible: child.state === FamilyChildScreenState.Loading
        iconName: "family_restroom"
        title: "Проверяем данные и доступ"
    }

    K4State {
        objectName: "childFailure"
        anchors.fill: parent
        anchors.bottomMargin: unlinkAfterFailure.height + ArenaTheme.space12
        visible: child.state === FamilyChildScreenState.Failed
        iconName: "shield"
        title: "Доступ к профилю ограничен"
        message: child.failureText
        hasAction: true
        onAction: child.load()
    }
    // A guardian who lost access can still remove the link.
    K4OutlinedButton {
        id: unlinkAfterFailure
        objectName: "unlinkAfterFailure"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ArenaTheme.space8
        visible: child.state === FamilyChildScreenState.Failed
        text: "Отключить семейную связь"
        enabled: !child.busy
        onClicked: unlinkDialog.open()
    }

    Flickable {
        id: scroller
        objectName: "childContent"
        anchors.fill: parent
        visible: child.state === FamilyChildScreenState.Ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Pulled down past the top: the record again.
        onDragEnded: if (contentY < -ArenaTheme.space24) child.load()

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                objectName: "childName"
                Layout.fillWidth: true
                text: child.displayName
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph { Layout.fillWidth: true; text: "Отдельный аккаунт ребёнка"; color: ArenaTheme.mutedText }

            K4Card {
                Layout.fillWidth: true
                implicitHeight: record.implicitHeight + 2 * padding
                ColumnLayout {
                    id: record
                    width: parent.width
                    spacing: ArenaTheme.space3
                    K4Paragraph { objectName: "childCity"; Layout.fillWidth: true; text: child.cityLine }
                    K4Paragraph { objectName: "childBirth"; Layout.fillWidth: true; text: child.birthLine }
                    K4Paragraph { objectName: "childLeague"; Layout.fillWidth: true; text: child.leagueLine }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Дата рождения зафиксирована. Для исправления обратитесь к администратору."
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.smallBodySize
                    }
                    K4LinkButton {
                        objectName: "editChild"
                        text: "Изменить имя и город"
                        enabled: !child.busy
                        onClicked: editDialog.show(child.overview)
                    }
                }
            }

            K4Text {
                Layout.fillWidth: true
                text: "Что нужно для участия"
                font.pixelSize: ArenaTheme.sectionSize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ChildConditionRow {
                objectName: "profileCondition"
                Layout.fillWidth: true
                title: "Анкета"
                status: child.profileStatus
                holds: child.profileComplete
            }
            ChildConditionRow {
                objectName: "contactCondition"
                Layout.fillWidth: true
                title: "Почта для входа"
                status: child.contactStatus
                holds: child.contactVerified
            }
            K4Action {
                objectName: "confirmContact"
                Layout.fillWidth: true
                visible: !child.contactVerified
                label: child.contactActionText
                iconName: "mark_email_read"
                enabled: !child.busy
                onClicked: child.startContact()
            }
            ChildConditionRow {
                objectName: "permissionCondition"
                Layout.fillWidth: true
                title: "Разрешение родителя"
                status: child.permissionStatus
                holds: child.permissionAllowed
            }
            K4Action {
                objectName: "openIdentity"
                Layout.fillWidth: true
                label: "Имя и город ребёнка в турнирах"
                iconName: "badge"
                enabled: !child.busy
                onClicked: child.openIdentity()
            }
            K4Action {
                objectName: "openPermission"
                Layout.fillWidth: true
                label: "Участие и публикация фото"
                iconName: "verified_user"
                enabled: !child.busy
                onClicked: child.openPermission()
            }
            ChildConditionRow {
                objectName: "accountCondition"
                Layout.fillWidth: true
                title: "Состояние аккаунта"
                status: child.accountStatus
                holds: child.accountActive
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Допуск проверяется при записи на выбранный турнир. Разрешение родителя не заменяет остальные условия участия."
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Ребёнок входит на своём устройстве с подтверждённой почтой и паролем. Родительский кабинет не является входом в игру от его имени."
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
            }
            K4LinkButton {
                objectName: "openHistory"
                text: "История турниров ребёнка"
                onClicked: child.openHistory()
            }
            K4OutlinedButton {
                objectName: "unlinkChild"
                Layout.fillWidth: true
                text: "Отключить семейную связь"
                enabled: !child.busy
                onClicked: unlinkDialog.open()
            }
        }
    }

    K4SnackBar {
        objectName: "childNotice"
        text: child.notice
    }

    FamilyConfirmDialog {
        id: unlinkDialog
        objectName: "unlinkDialog"
        title: "Отключить семейную связь?"
        text: "Вы потеряете доступ к анкете, оплате и истории ребёнка. Ваши разрешения перестанут действовать. Аккаунт, результаты и оплаченный срок не удаляются. Разрешение другого родителя, если оно есть, сохраняется."
        confirmText: "Отключить"
        onConfirmed: child.unlink()
    }

    EditChildDialog {
        id: editDialog
        session: page.session
        childId: page.childId
        onClosed: child.load()
    }

    ChildContactDialog {
        id: contactDialog
        session: page.session
        childId: page.childId
        onClosed: child.load()
    }
}
