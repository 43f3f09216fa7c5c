pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Security

// "Настройки": notifications, the display switches saved with "Сохранить", signing out to the sign-in
// screen, and the request to delete the account. Nothing is saved on the way out.
K4DetailScaffold {
    id: page
    objectName: "settingsScreen"

    required property SessionContext session
    required property Navigator navigator
    property string title: "Настройки"
    // The profile's settings as loaded by the opener.
    property var settings: ({})
    // The application's display preferences, which follow a successful save.
    property ArenaPreferences preferences: null
    readonly property alias model: settingsModel

    contentWidth: 640
    header: K4TitleBar {
        title: page.title
        onBack: page.navigator.back()
    }

    K4SettingsScreenState {
        id: settingsModel
        objectName: "settingsModel"
        session: page.session
        settings: page.settings || {}
        preferences: page.preferences
    }

    Flickable {
        id: flick
        objectName: "settingsContent"
        anchors.fill: parent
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

            K4Section { Layout.fillWidth: true; text: "Уведомления" }
            SecurityLinkCard {
                objectName: "notificationSettingsCard"
                Layout.fillWidth: true
                iconName: "notifications_none"
                title: "Настроить уведомления"
                detail: "Турниры, результаты, безопасность и новости"
                onTapped: page.navigator.open("notificationPreferences", { session: page.session })
            }

            K4Section { Layout.fillWidth: true; text: "Отображение" }
            K4Card {
                Layout.fillWidth: true
                implicitHeight: displayRows.implicitHeight + 2 * padding
                padding: ArenaTheme.space8
                ColumnLayout {
                    id: displayRows
                    width: parent.width
                    spacing: ArenaTheme.space4
                    Repeater {
                        model: [{ key: "reducedMotion", label: "Уменьшить анимацию" },
                                { key: "highContrast", label: "Повышенный контраст" }]
                        RowLayout {
                            id: switchRow
                            required property var modelData
                            Layout.fillWidth: true
                            K4Paragraph {
                                Layout.fillWidth: true
                                text: switchRow.modelData.label
                                Accessible.ignored: true
                            }
                            Switch {
                                objectName: switchRow.modelData.key + "Switch"
                                checked: settingsModel[switchRow.modelData.key]
                                onToggled: settingsModel[switchRow.modelData.key] = checked
                                Accessible.name: switchRow.modelData.label
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: ArenaTheme.space4
                        K4Paragraph {
                            Layout.fillWidth: true
                            text: "Язык"
                        }
                        K4Text {
                            text: "Русский"
                            color: ArenaTheme.mutedText
                        }
                    }
                }
            }
            K4Action {
                objectName: "saveSettingsButton"
                Layout.fillWidth: true
                label: settingsModel.saving ? "Сохраняем…" : "Сохранить"
                enabled: !settingsModel.saving
                onClicked: settingsModel.save()
            }

            K4Section { Layout.fillWidth: true; text: "Учётная запись" }
            SecurityLinkCard {
                objectName: "signOutCard"
                Layout.fillWidth: true
                iconName: "logout"
                title: "Выйти на экран входа"
                detail: "Регистрация, гостевой режим или вход родителя и ребёнка"
                onTapped: page.navigator.requestSignOut()
            }

            K4Section { Layout.fillWidth: true; text: "Аккаунт" }
            SecurityLinkCard {
                objectName: "deleteAccountCard"
                Layout.fillWidth: true
                danger: true
                iconName: "delete_outline"
                title: "Запросить удаление аккаунта"
                detail: "Необратимое удаление выполняется после проверки"
                enabled: !settingsModel.deleting
                onTapped: deletionDialog.open()
            }
        }
    }

    K4SnackBar {
        objectName: "settingsNotice"
        text: settingsModel.notice
    }

    AccountDeletionDialog {
        id: deletionDialog
        onConfirmed: settingsModel.requestDeletion()
    }
}
