pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Notifications

// "Уведомления": the inbox in the order received, its settings and marking everything as read in the title
// bar. Opening a notification marks it read and shows where it leads.
K4DetailScaffold {
    id: page
    objectName: "notificationInboxPage"

    required property SessionContext session
    required property Navigator navigator
    // Where a notification leads; given by whoever opens the inbox.
    property NotificationDestinations destinations: null
    readonly property alias model: inbox

    contentWidth: 760
    header: K4TitleBar {
        title: "Уведомления"
        onBack: page.navigator.back()
        K4RoundIcon {
            objectName: "notificationSettings"
            iconName: "tune"
            accessibleName: "Настройки"
            onClicked: page.navigator.open("notificationPreferences", { session: page.session })
        }
        K4RoundIcon {
            objectName: "readAllNotifications"
            iconName: "done_all"
            accessibleName: "Отметить все прочитанными"
            enabled: !inbox.busy
            onClicked: inbox.readAll()
        }
    }

    NotificationInbox {
        id: inbox
        objectName: "notificationInbox"
        session: page.session
        destinations: page.destinations
    }

    K4State {
        objectName: "notificationInboxState"
        anchors.fill: parent
        visible: inbox.state !== NotificationInbox.Ready
        iconName: inbox.state === NotificationInbox.Failed ? "cloud_off" : "radar"
        imageSource: inbox.state === NotificationInbox.Empty
                     ? "qrc:/assets/production_visuals/v4/empty_arena_orvel.png" : ""
        title: inbox.state === NotificationInbox.Failed ? "Уведомления временно недоступны"
               : inbox.state === NotificationInbox.Empty ? "Новых уведомлений нет" : "Загружаем уведомления"
        message: inbox.state === NotificationInbox.Empty ? "Важные события турниров появятся здесь" : ""
        hasAction: inbox.state === NotificationInbox.Failed
        onAction: inbox.load()
    }

    Flickable {
        id: scroller
        objectName: "notificationList"
        anchors.fill: parent
        visible: inbox.state === NotificationInbox.Ready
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
            spacing: ArenaTheme.space2

            K4Text {
                objectName: "notificationHeading"
                Layout.fillWidth: true
                text: inbox.heading
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Text {
                Layout.fillWidth: true
                Layout.bottomMargin: ArenaTheme.space6
                text: "Турниры, результаты и важное для вашего аккаунта."
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
                wrapMode: Text.WordWrap
            }
            K4Card {
                objectName: "notificationCard"
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight + 2 * padding
                padding: ArenaTheme.space2
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: inbox.rows
                        delegate: Column {
                            id: entry
                            required property int index
                            required property string title
                            required property string body
                            required property string icon
                            required property bool unread
                            required property string accessibleName
                            width: rows.width
                            Rectangle {
                                visible: entry.index > 0
                                width: parent.width
                                height: ArenaTheme.lineWidth
                                color: ArenaTheme.line
                            }
                            NotificationRow {
                                objectName: "notificationRow" + entry.index
                                width: parent.width
                                title: entry.title
                                body: entry.body
                                iconName: entry.icon
                                unread: entry.unread
                                accessibleName: entry.accessibleName
                                enabled: !inbox.busy
                                onClicked: inbox.open(entry.index)
                            }
                        }
                    }
                }
            }
            K4OutlinedButton {
                objectName: "moreNotifications"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: ArenaTheme.space6
                visible: inbox.hasMore
                enabled: !inbox.busy
                text: "Показать ещё"
                iconName: "expand_more"
                onClicked: inbox.loadMore()
            }
        }
    }

    K4SnackBar {
        objectName: "notificationNotice"
        text: inbox.notice
    }
}
