import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Profile
import Velmarisa.Ratings
import Velmarisa.Account

// The shell's "Профиль": the player's card, the personal data, the readiness reminder, the league card, the
// awards preview and the links to every personal screen, in one column, or two on wide windows.
K4Page {
    id: section
    objectName: "profileSection"

    required property SessionContext session
    // The root navigator: every personal screen opens above the shell.
    required property Navigator navigator
    property bool shown: false
    readonly property alias model: account
    readonly property bool wide: width >= ArenaTheme.desktopBreakpoint

    // "Все →" and the awards preview: the shell's award collection.
    signal awardsRequested()
    // The application's display preferences, handed to the settings screen.
    property ArenaPreferences preferences: null

    title: "Профиль"

    K4ProfileState {
        id: account
        objectName: "profileModel"
        session: section.session
        navigator: section.navigator
        preferences: section.preferences
        shown: section.shown
    }

    function openScreen(route, properties) {
        section.navigator.open(route, Object.assign({ session: section.session }, properties))
    }

    K4State {
        objectName: "profileState"
        anchors.fill: parent
        visible: account.state !== K4ProfileState.Ready
        iconName: account.state === K4ProfileState.Failed ? "cloud_off" : "person"
        title: account.state === K4ProfileState.Failed ? "Не удалось загрузить профиль" : "Загружаем профиль"
        hasAction: account.state === K4ProfileState.Failed
        onAction: account.loadProfile()
    }

    // Keeps the row that has the keyboard in sight.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        for (let item = focusedItem; item; item = item.parent) {
            if (item === content.contentItem) {
                const top = focusedItem.mapToItem(content.contentItem, 0, 0).y - ArenaTheme.space6
                const bottom = top + focusedItem.height + 2 * ArenaTheme.space6
                if (top < content.contentY)
                    content.contentY = Math.max(0, top)
                else if (bottom > content.contentY + content.height)
                    content.contentY = Math.min(bottom - content.height, content.contentHeight - content.height)
                return
            }
        }
    }

    Flickable {
        id: content
        objectName: "profileContent"
        anchors.fill: parent
        visible: account.state === K4ProfileState.Ready
        contentWidth: width
        contentHeight: columns.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        GridLayout {
            id: columns
            x: ArenaTheme.space8
            y: ArenaTheme.space4
            width: content.width - 2 * ArenaTheme.space8
            columns: section.wide ? 2 : 1
            columnSpacing: ArenaTheme.space12
            rowSpacing: ArenaTheme.space8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: ArenaTheme.space8

                ArenaProfileHeader {
                    Layout.fillWidth: true
                    displayName: account.headerName
                    subtitle: account.subtitle
                    city: account.city
                    ratingText: account.ratingText
                    winsText: account.winsText
                    tournamentsText: account.tournamentsText
                    avatar: ProfileAvatarButton {
                        objectName: "profileAvatarButton"
                        avatarKey: account.avatarKey
                        apiBaseUrl: section.session.config.apiBaseUrl
                        onClicked: account.openEditing(true)
                    }
                    onEditRequested: account.openEditing(false)
                }

                K4Card {
                    objectName: "profileData"
                    Layout.fillWidth: true
                    implicitHeight: dataRows.implicitHeight + 2 * padding
                    padding: ArenaTheme.space5
                    ColumnLayout {
                        id: dataRows
                        width: parent.width
                        spacing: 0
                        K4Text {
                            Layout.fillWidth: true
                            Layout.leftMargin: ArenaTheme.space4
                            Layout.bottomMargin: ArenaTheme.space2
                            text: "Мои данные"
                            font.pixelSize: ArenaTheme.leadSize
                            font.weight: Font.ExtraBold
                            Accessible.role: Accessible.Heading
                        }
                        ProfileRow {
                            objectName: "nameRow"
                            Layout.fillWidth: true
                            title: "Имя"
                            detail: account.nameRowText
                            onClicked: account.openEditing(false)
                        }
                        ProfileRow {
                            objectName: "cityRow"
                            Layout.fillWidth: true
                            title: "Город"
                            detail: account.cityRowText
                            onClicked: account.openEditing(false)
                        }
                        ProfileRow {
                            objectName: "birthDateRow"
                            Layout.fillWidth: true
                            title: "Дата рождения"
                            detail: account.birthDateText
                            onClicked: account.openEditing(false)
                        }
                        K4Text {
                            Layout.fillWidth: true
                            Layout.margins: ArenaTheme.space4
                            text: "Фото меняется по нажатию на аватар. Город и дата рождения не видны другим игрокам."
                            color: ArenaTheme.mutedText
                            font.pixelSize: ArenaTheme.smallBodySize
                            wrapMode: Text.Wrap
                        }
                    }
                }

                K4ProfileReadiness {
                    Layout.fillWidth: true
                    profile: account.profile
                    onActivated: account.openEditing(false)
                }

                K4LeagueSummaryCard {
                    Layout.fillWidth: true
                    session: section.session
                    navigator: section.navigator
                }

                ArenaAwardsPreview {
                    objectName: "profileAwards"
                    Layout.fillWidth: true
                    awards: account.awards
                    onCollectionRequested: section.awardsRequested()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: ArenaTheme.space4

                K4Section { Layout.fillWidth: true; topPadding: section.wide ? 0 : ArenaTheme.space9; text: "Личный кабинет" }
                ProfileLinkCard {
                    objectName: "accountLinks"
                    Layout.fillWidth: true
                    links: [
                        { objectName: "profileLink", icon: "person", title: "Профиль",
                          detail: "Имя, город, дата рождения и аватар", open: () => account.openEditing(false) },
                        { objectName: "favoritesLink", icon: "favorite_border", title: "Избранное",
                          detail: "Сохранённые турниры", open: () => section.openScreen("favorites", {}) },
                        { objectName: "historyLink", icon: "history", title: "История",
                          detail: "Игры и результаты", open: () => section.openScreen("ratingHub", {}) },
                        { objectName: "leaguesLink", icon: "shield", title: "Мои лиги",
                          detail: "Стандартные лиги и заявки в специальные",
                          open: () => section.openScreen("leagueCatalog", {}) },
                        { objectName: "notificationsLink", icon: "notifications_none", title: "Уведомления",
                          detail: "События арены",
                          open: () => section.openScreen("notifications", {}) },
                        { objectName: "familyLink", icon: "family_restroom", title: "Семья",
                          detail: "Детские профили", open: () => section.openScreen("family", {}) }
                    ]
                }

                K4Section { Layout.fillWidth: true; text: "Сервис и безопасность" }
                ProfileLinkCard {
                    objectName: "serviceLinks"
                    Layout.fillWidth: true
                    dividers: true
                    links: [
                        { objectName: "settingsLink", icon: "settings", title: "Настройки",
                          open: () => account.openSettings() },
                        { objectName: "securityLink", icon: "lock", title: "Безопасность",
                          open: () => section.openScreen("security", { title: "Безопасность" }) },
                        { objectName: "identityLink", icon: "badge", title: "Имя и город в турнирах",
                          open: () => section.openScreen("tournamentIdentity", {}) },
                        { objectName: "legalLink", icon: "gavel", title: "Правила и конфиденциальность",
                          open: () => section.openScreen("legal", {}) },
                        { objectName: "supportLink", icon: "feedback", title: "Обратная связь",
                          open: () => section.openScreen("support", { title: "Обратная связь" }) },
                        { objectName: "signOutLink", icon: "logout", title: "Выйти", danger: true,
                          open: () => section.navigator.requestSignOut() }
                    ]
                }
            }
        }
    }
}
