import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Family
import Velmarisa.Profile

// "Разрешение на участие": the guardian's own permission for the child, and the separate photo permission.
K4DetailScaffold {
    id: page
    objectName: "guardianPermissionPage"

    required property SessionContext session
    required property Navigator navigator
    required property string childId
    property string childName
    readonly property alias model: permission

    contentWidth: 760
    header: K4TitleBar {
        title: "Разрешение на участие"
        onBack: page.navigator.back()
    }

    GuardianPermissionScreenState {
        id: permission
        objectName: "guardianPermission"
        session: page.session
        childId: page.childId
        childName: page.childName
    }

    BusyIndicator {
        objectName: "permissionLoading"
        anchors.centerIn: parent
        running: permission.state === GuardianPermissionScreenState.Loading
        visible: running
        Accessible.name: "Загрузка"
    }

    K4State {
        objectName: "permissionState"
        anchors.fill: parent
        visible: permission.state === GuardianPermissionScreenState.Failed
        iconName: "cloud_off"
        title: "Не удалось получить разрешение"
        message: "Вернитесь в родительский аккаунт или повторите попытку."
        hasAction: true
        onAction: permission.load()
    }

    Flickable {
        id: scroller
        objectName: "permissionContent"
        anchors.fill: parent
        visible: permission.state === GuardianPermissionScreenState.Ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                Layout.fillWidth: true
                text: permission.childName
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Card {
                objectName: "permissionCard"
                Layout.fillWidth: true
                implicitHeight: status.implicitHeight + 2 * padding
                RowLayout {
                    id: status
                    width: parent.width
                    spacing: ArenaTheme.space6
                    K4Icon {
                        name: permission.eligible ? "verified_user" : "shield"
                        size: ArenaTheme.iconSize
                        color: permission.eligible ? ArenaTheme.accent : ArenaTheme.mutedText
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space2
                        K4Text {
                            objectName: "permissionHeadline"
                            Layout.fillWidth: true
                            text: permission.headline
                            font.pixelSize: ArenaTheme.bodySize
                            font.weight: Font.Bold
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        K4Paragraph {
                            objectName: "permissionDetail"
                            Layout.fillWidth: true
                            text: permission.detail
                            color: ArenaTheme.mutedText
                        }
                    }
                }
            }
            K4Paragraph {
                objectName: "permissionPolicy"
                Layout.fillWidth: true
                visible: text.length > 0
                text: permission.policyText
            }
            ConfirmationCheckBox {
                objectName: "permissionConfirm"
                Layout.fillWidth: true
                visible: permission.canGrant
                text: "Я родитель или законный представитель и подтверждаю текст выше"
                checked: permission.confirmed
                enabled: !permission.busy
                onClicked: permission.confirmed = !permission.confirmed
            }
            ConfirmationCheckBox {
                objectName: "permissionPhoto"
                Layout.fillWidth: true
                visible: permission.canGrant
                text: "Отдельно разрешаю публикацию личного фото"
                hint: "Необязательно. Без разрешения можно использовать готовый аватар."
                checked: permission.allowPublicPhoto
                enabled: !permission.busy
                onClicked: permission.allowPublicPhoto = !permission.allowPublicPhoto
            }
            K4Action {
                objectName: "permissionGrant"
                Layout.fillWidth: true
                visible: permission.canGrant
                label: permission.grantText
                enabled: permission.canSendGrant
                onClicked: permission.grant()
            }
            K4Paragraph {
                objectName: "permissionRefusal"
                Layout.fillWidth: true
                visible: text.length > 0
                text: permission.refusal
                color: ArenaTheme.mutedText
            }
            K4OutlinedButton {
                objectName: "permissionRevoke"
                Layout.fillWidth: true
                visible: permission.canRevoke
                text: "Отозвать своё разрешение"
                enabled: !permission.busy
                onClicked: revokeDialog.open()
            }
            K4LinkButton {
                objectName: "permissionReload"
                text: "Обновить сведения"
                enabled: !permission.busy
                onClicked: permission.load()
            }
        }
    }

    K4SnackBar {
        objectName: "permissionNotice"
        text: permission.notice
    }

    FamilyConfirmDialog {
        id: revokeDialog
        objectName: "revokeDialog"
        title: "Отозвать своё разрешение?"
        text: "Оно больше не разрешит новые регистрации и ответы. Результаты сохранятся. Независимое разрешение другого родителя, если оно есть, продолжит действовать."
        confirmText: "Отозвать"
        onConfirmed: permission.revoke()
    }
}
