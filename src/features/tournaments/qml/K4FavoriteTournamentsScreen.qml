pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Tournaments

// "Избранные турниры": the favourite tournaments of the first catalogue page; a card opens its detail. A
// reload changes the cards in place: the cards that stay keep their delegates and focus.
K4Page {
    id: screen

    required property SessionContext session
    required property Navigator navigator

    objectName: "favoriteTournamentsScreen"
    title: "Избранные турниры"

    K4FavoriteTournamentsModel {
        id: favoritesModel
        session: screen.session
    }

    actions: [
        K4RoundIcon {
            objectName: "favoritesBack"
            iconName: "close"
            accessibleName: "Назад"
            onClicked: screen.navigator.back()
        }
    ]

    ListView {
        objectName: "favoritesList"
        anchors.fill: parent
        anchors.leftMargin: ArenaTheme.space8
        anchors.rightMargin: ArenaTheme.space8
        visible: favoritesModel.loaded && favoritesModel.tournaments.count > 0
        model: favoritesModel.tournaments
        spacing: ArenaTheme.space6
        clip: true
        delegate: K4Card {
            id: card
            required property string tournamentId
            required property string title
            required property string trophy
            required property int index
            width: ListView.view.width
            // The view's current card follows the focus: otherwise a removed current card would hand the
            // focus to its successor.
            onActiveFocusChanged: if (activeFocus) ListView.view.currentIndex = index
            tappable: true
            padding: ArenaTheme.space7
            Accessible.name: card.title
            onTapped: screen.navigator.open("tournamentDetail", { session: screen.session,
                                                                  tournamentId: card.tournamentId })
            RowLayout {
                width: parent.width
                spacing: ArenaTheme.space7
                Image {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 58
                    source: "qrc:/" + card.trophy
                    sourceSize.width: 96; sourceSize.height: 116
                    fillMode: Image.PreserveAspectFit
                }
                K4Paragraph {
                    Layout.fillWidth: true
                    text: card.title
                    lineHeight: 1
                    font.pixelSize: ArenaTheme.sectionSize
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                K4FavoriteButton {
                    favorites: favoritesModel.favorites
                    tournamentId: card.tournamentId
                }
            }
        }
    }

    K4State {
        objectName: "favoritesState"
        anchors.fill: parent
        visible: !favoritesModel.loaded || favoritesModel.tournaments.count === 0
        title: favoritesModel.loaded ? "Пока ничего не добавлено" : "Загружаем избранное"
        message: favoritesModel.loaded ? "Нажмите на сердце в карточке турнира — он появится здесь." : ""
        iconName: favoritesModel.loaded ? "favorite_border" : "hourglass_top"
    }
}
