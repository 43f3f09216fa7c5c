pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Notifications

// "Настройки уведомлений": one switch per category and channel, always showing what the service last gave.
K4DetailScaffold {
    id: page
    objectName: "notificationPreferencesPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: preferences

    contentWidth: 760
    header: K4TitleBar {
        title: "Настройки уведомлений"
        onBack: page.navigator.back()
    }

    NotificationPreferences {
        id: preferences
        objectName: "notificationPreferences"
        session: page.session
    }

    K4State {
        objectName: "notificationPreferencesState"
        anchors.fill: parent
        visible: preferences.state !== NotificationPreferences.Ready
        iconName: preferences.state === NotificationPreferences.Failed ? "cloud_off" : "radar"
        title: preferences.state === NotificationPreferences.Failed ? "Настройки недоступны" : "Загружаем настройки"
        message: preferences.state === NotificationPreferences.Failed ? "Не удалось загрузить каналы уведомлений." : ""
        hasAction: preferences.state === NotificationPreferences.Failed
        onAction: preferences.load()
    }

    Flickable {
        id: scroller
        objectName: "notificationPreferencesContent"
        anchors.fill: parent
        visible: preferences.state === NotificationPreferences.Ready
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: body
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space4

            K4Text {
                Layout.fillWidth: true
                text: "Только важное"
                font.pixelSize: ArenaTheme.largeHeadingSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Выберите, какие события и каналы оставить включёнными. Обязательные уведомления нельзя отключить."
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
            }
            K4Paragraph {
                objectName: "preferencesError"
                Layout.fillWidth: true
                visible: text.length > 0
                text: preferences.errorLine
                color: ArenaTheme.warning
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: Font.DemiBold
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            K4Section {
                Layout.fillWidth: true
                text: "Каналы и события"
            }
            K4Card {
                objectName: "preferencesCard"
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight + 2 * padding
                padding: ArenaTheme.space2
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: preferences.rows
                        delegate: Column {
                            id: entry
                            required property int index
                            required property string title
                            required property string subtitle
                            required property string icon
                            required property bool enabled
                            required property bool mandatory
                            width: rows.width
                            Rectangle {
                                visible: entry.index > 0
                                width: parent.width
                                height: ArenaTheme.lineWidth
                                color: ArenaTheme.line
                            }
                            RowLayout {
                                width: parent.width
                                spacing: ArenaTheme.space7
                                K4Icon {
                                    Layout.leftMargin: ArenaTheme.space7
                                    name: entry.icon
                                    size: ArenaTheme.iconSize
                                    color: ArenaTheme.mutedText
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.topMargin: ArenaTheme.space6
                                    Layout.bottomMargin: ArenaTheme.space6
                                    spacing: ArenaTheme.space1
                                    K4Text {
                                        Layout.fillWidth: true
                                        text: entry.title
                                        font.pixelSize: ArenaTheme.bodySize
                                        font.weight: Font.DemiBold
                                        elide: Text.ElideRight
                                        Accessible.ignored: true
                                    }
                                    K4Text {
                                        Layout.fillWidth: true
                                        text: entry.subtitle
                                        color: ArenaTheme.mutedTextLight
                                        font.pixelSize: ArenaTheme.smallBodySize
                                        elide: Text.ElideRight
                                        Accessible.ignored: true
                                    }
                                }
                                Switch {
                                    id: toggle
                                    objectName: "preferenceSwitch" + entry.index
                                    Layout.rightMargin: ArenaTheme.space4
                                    checked: entry.enabled
                                    enabled: !entry.mandatory && !preferences.busy
                                    Accessible.name: entry.title + ", " + entry.subtitle
                                    // The switch shows the service's value: the wish goes to the model, the
                                    // binding comes back, and the reloaded list moves it.
                                    onToggled: {
                                        const wanted = checked
                                        checked = Qt.binding(() => entry.enabled)
                                        preferences.change(entry.index, wanted)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
