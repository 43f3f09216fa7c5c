pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Practice
import Velmarisa.Guest

// "Игра без профиля": practice, and the public tournaments a visitor may enter as a guest. The journey
// holds the guest session of everything opened from it and lets it go when it closes.
K4DetailScaffold {
    id: page
    objectName: "guestJourney"

    // The application's context (configuration, HTTP client, storage, clock).
    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: journey

    contentWidth: 760
    header: K4TitleBar {
        title: "Игра без профиля"
        onBack: page.navigator.back()
    }

    GuestJourneyState {
        id: journey
        objectName: "guestJourneyModel"
        session: page.session
    }

    Flickable {
        id: scroller
        anchors.fill: parent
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

            PracticeEntry {
                Layout.fillWidth: true
                navigator: page.navigator
                session: page.session
            }

            K4State {
                objectName: "guestCatalogueLoading"
                Layout.fillWidth: true
                Layout.preferredHeight: 260
                visible: journey.state === GuestJourneyState.Loading
                iconName: "radar"
                title: "Загружаем доступные турниры"
            }
            K4State {
                objectName: "guestCatalogueError"
                Layout.fillWidth: true
                Layout.preferredHeight: 260
                visible: journey.state === GuestJourneyState.Failed
                iconName: "cloud_off"
                title: "Каталог временно недоступен"
                hasAction: true
                onAction: journey.load()
            }

            ColumnLayout {
                objectName: "guestCatalogue"
                Layout.fillWidth: true
                visible: journey.state === GuestJourneyState.Loaded
                spacing: ArenaTheme.space6

                K4Text {
                    Layout.fillWidth: true
                    text: "Попробуйте свои силы"
                    font.pixelSize: ArenaTheme.headlineSize
                    font.weight: Font.ExtraBold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                K4Paragraph {
                    Layout.fillWidth: true
                    text: "Выберите турнир и представьтесь другим игрокам. Гостевая история и рейтинг не сохраняются."
                    color: ArenaTheme.mutedText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                K4Section {
                    Layout.fillWidth: true
                    text: "Доступные игры"
                    Accessible.name: text
                }
                K4State {
                    objectName: "guestCatalogueEmpty"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 260
                    visible: journey.empty
                    iconName: "event"
                    title: "Новые турниры скоро"
                    message: "Здесь появятся игры, доступные без регистрации."
                }
                Repeater {
                    model: journey.tournaments
                    GuestTournamentCard {
                        required property string tournamentId
                        required property string title
                        required property string date
                        Layout.fillWidth: true
                        tournamentTitle: title
                        startText: date
                        onTapped: page.navigator.open("guestEnrollment", { journey: journey,
                                                                           tournamentId: tournamentId,
                                                                           title: title })
                    }
                }
            }
        }
    }
}
