pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Auth
import Velmarisa.Security

// "Безопасность": the sign-in data, the private identifiers of an account without e-mail, the signed-in
// devices, and the password. While a reload runs the previous content stays.
K4DetailScaffold {
    id: page
    objectName: "securityScreen"

    required property SessionContext session
    required property Navigator navigator
    property string title: "Безопасность"
    readonly property alias model: security
    readonly property bool ready: security.state === K4SecurityScreenState.Ready

    contentWidth: 760
    header: K4TitleBar {
        title: page.title
        onBack: page.navigator.back()
    }

    K4SecurityScreenState {
        id: security
        objectName: "securityModel"
        session: page.session
    }

    K4State {
        objectName: "securityState"
        anchors.fill: parent
        visible: !page.ready
        iconName: security.state === K4SecurityScreenState.Failed ? "cloud_off" : "security"
        title: security.state === K4SecurityScreenState.Failed ? "Не удалось проверить устройства"
                                                                : "Проверяем устройства"
        hasAction: security.state === K4SecurityScreenState.Failed
        onAction: security.load()
    }

    Flickable {
        id: flick
        objectName: "securityContent"
        anchors.fill: parent
        visible: page.ready
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space4
            width: flick.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Section { Layout.fillWidth: true; text: "Данные для входа" }
            K4Card {
                objectName: "signInDataCard"
                Layout.fillWidth: true
                implicitHeight: signInData.implicitHeight + 2 * padding
                padding: ArenaTheme.space8
                ColumnLayout {
                    id: signInData
                    width: parent.width
                    spacing: ArenaTheme.space5
                    Repeater {
                        model: security.emails
                        delegate: ColumnLayout {
                            id: emailRow
                            required property string address
                            required property bool verified
                            required property string status
                            Layout.fillWidth: true
                            spacing: ArenaTheme.space1
                            TextEdit {
                                objectName: "emailAddress"
                                Layout.fillWidth: true
                                text: emailRow.address
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                color: ArenaTheme.text
                                selectionColor: ArenaTheme.alpha(ArenaTheme.accent, 0.4)
                                font.family: ArenaTheme.fontFamily
                                font.pixelSize: ArenaTheme.bodySize
                                font.weight: Font.Bold
                                Accessible.role: Accessible.StaticText
                                Accessible.name: emailRow.address
                            }
                            K4Text {
                                text: emailRow.status
                                color: emailRow.verified ? ArenaTheme.accent : ArenaTheme.warning
                                font.pixelSize: ArenaTheme.smallBodySize
                            }
                        }
                    }
                    K4Text {
                        objectName: "noEmailText"
                        Layout.fillWidth: true
                        visible: !security.hasEmail
                        text: "Почта для входа ещё не указана"
                        font.pixelSize: ArenaTheme.bodySize
                        wrapMode: Text.Wrap
                    }
                    K4Text {
                        objectName: "providersText"
                        Layout.fillWidth: true
                        visible: security.providersText.length > 0
                        text: security.providersText
                        color: ArenaTheme.mutedText
                        wrapMode: Text.Wrap
                    }
                    K4OutlinedButton {
                        objectName: "emailActionButton"
                        text: security.emailActionText
                        iconName: "alternate_email"
                        onClicked: accessDialog.show(true, security.hasPassword)
                    }
                    K4Text {
                        Layout.fillWidth: true
                        text: "Данные входа видны только вам. При смене почты профиль и результаты сохраняются."
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.smallBodySize
                        wrapMode: Text.Wrap
                    }
                }
            }

            K4Card {
                objectName: "identifiersCard"
                Layout.fillWidth: true
                visible: security.showIdentifiers
                implicitHeight: identifierRows.implicitHeight + 2 * padding
                padding: ArenaTheme.space8
                Column {
                    id: identifierRows
                    width: parent.width
                    spacing: ArenaTheme.space4
                    Repeater {
                        model: security.identifiers
                        delegate: Column {
                            id: identifier
                            required property int index
                            required property bool phone
                            required property string hint
                            required property bool verified
                            required property string status
                            width: identifierRows.width
                            spacing: ArenaTheme.space4
                            Rectangle {
                                visible: identifier.index > 0
                                width: parent.width
                                height: ArenaTheme.lineWidth
                                color: ArenaTheme.line
                            }
                            RowLayout {
                                width: parent.width
                                spacing: ArenaTheme.space6
                                K4Icon {
                                    name: identifier.phone ? "phone_iphone" : "mail"
                                    size: ArenaTheme.iconSize
                                    color: ArenaTheme.mutedText
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: ArenaTheme.space1
                                    K4Text {
                                        Layout.fillWidth: true
                                        text: identifier.hint
                                        font.pixelSize: ArenaTheme.bodySize
                                        font.weight: Font.Bold
                                        elide: Text.ElideRight
                                    }
                                    K4Text {
                                        text: identifier.status
                                        color: ArenaTheme.mutedText
                                        font.pixelSize: ArenaTheme.smallBodySize
                                    }
                                }
                                K4Icon {
                                    name: identifier.verified ? "verified" : "error_outline"
                                    size: ArenaTheme.iconSize
                                    color: identifier.verified ? ArenaTheme.accent : ArenaTheme.warning
                                }
                            }
                        }
                    }
                }
            }

            K4Section { Layout.fillWidth: true; text: "Активные устройства" }
            Repeater {
                model: security.sessions
                delegate: K4Card {
                    id: device
                    required property string sessionId
                    required property bool current
                    required property string label
                    required property string detail
                    objectName: "sessionCard"
                    Layout.fillWidth: true
                    implicitHeight: deviceRow.implicitHeight + 2 * padding
                    padding: ArenaTheme.space8
                    accent: current ? ArenaTheme.accent : ArenaTheme.line
                    Accessible.name: label + ". " + detail + (current ? ". Текущее устройство" : "")
                    RowLayout {
                        id: deviceRow
                        width: parent.width
                        spacing: ArenaTheme.space6
                        K4Icon {
                            name: device.current ? "smartphone" : "devices"
                            size: ArenaTheme.iconSize
                            color: device.current ? ArenaTheme.accent : ArenaTheme.mutedText
                            Accessible.ignored: true
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: ArenaTheme.space1
                            K4Text {
                                objectName: "sessionLabel"
                                Layout.fillWidth: true
                                text: device.label
                                font.pixelSize: ArenaTheme.bodySize
                                font.weight: Font.Bold
                                wrapMode: Text.Wrap
                            }
                            K4Text {
                                Layout.fillWidth: true
                                text: device.detail
                                color: ArenaTheme.mutedText
                                font.pixelSize: ArenaTheme.smallBodySize
                                wrapMode: Text.Wrap
                            }
                            K4Text {
                                visible: device.current
                                text: "Текущее устройство"
                                color: ArenaTheme.accent
                                font.pixelSize: ArenaTheme.smallBodySize
                                font.weight: Font.Bold
                            }
                        }
                        K4RoundIcon {
                            objectName: "endSessionButton"
                            visible: !device.current
                            iconName: "logout"
                            accessibleName: "Завершить сессию"
                            enabled: !security.sessionsBusy
                            onClicked: security.endSession(device.sessionId)
                        }
                    }
                }
            }
            K4OutlinedButton {
                objectName: "endOtherSessionsButton"
                text: "Завершить другие сессии"
                iconName: "devices_other"
                enabled: !security.sessionsBusy
                onClicked: security.endOtherSessions()
            }

            K4Section { Layout.fillWidth: true; text: security.hasPassword ? "Изменить пароль" : "Пароль для входа" }
            ColumnLayout {
                objectName: "passwordChange"
                Layout.fillWidth: true
                visible: security.hasPassword
                spacing: ArenaTheme.space6
                AuthPasswordField {
                    objectName: "currentPasswordField"
                    Layout.fillWidth: true
                    label: "Текущий пароль"
                    enabled: !security.passwordBusy
                    text: security.currentPassword
                    onTextEdited: security.currentPassword = text
                }
                AuthPasswordField {
                    objectName: "newPasswordField"
                    Layout.fillWidth: true
                    newPassword: true
                    enabled: !security.passwordBusy
                    text: security.newPassword
                    onTextEdited: security.newPassword = text
                    onSubmitted: security.changePassword()
                }
                K4Action {
                    objectName: "changePasswordButton"
                    Layout.fillWidth: true
                    label: security.passwordBusy ? "Сохраняем…" : "Изменить пароль"
                    enabled: !security.passwordBusy
                    onClicked: security.changePassword()
                }
            }
            ColumnLayout {
                objectName: "passwordOffer"
                Layout.fillWidth: true
                visible: !security.hasPassword
                spacing: ArenaTheme.space6
                K4Paragraph {
                    Layout.fillWidth: true
                    text: "Вы входите через Apple или Google. Пароль для этого аккаунта ещё не задан."
                    color: ArenaTheme.mutedText
                }
                K4Action {
                    objectName: "setPasswordButton"
                    Layout.fillWidth: true
                    label: "Задать пароль"
                    onClicked: accessDialog.show(false, security.hasPassword)
                }
            }
        }
    }

    K4SnackBar {
        objectName: "securityNotice"
        text: security.notice
    }

    AccountAccessDialog {
        id: accessDialog
        session: page.session
        onCompleted: emailMode => security.accessChanged(emailMode)
    }
}
