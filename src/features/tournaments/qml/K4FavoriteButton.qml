import QtQuick
import QtQuick.Controls
import Velmarisa.Design
import Velmarisa.Tournaments

// The heart on catalogue cards, the detail title bar and the favourites screen. Shows the not-favourite look
// until the favourites have been read; `toggled` follows a stored change of this tournament.
K4RoundIcon {
    id: button

    property var favorites: null
    property string tournamentId
    readonly property bool favorite: favorites !== null && favorites.ids.indexOf(tournamentId) >= 0

    signal toggled(bool favorite)

    objectName: "favoriteButton"
    iconName: favorite ? "favorite" : "favorite_border"
    colour: favorite ? ArenaTheme.favoritePink : ArenaTheme.text
    accessibleName: favorite ? "Убрать из избранного" : "Добавить в избранное"
    onClicked: if (favorites) favorites.toggle(tournamentId)

    Connections {
        target: button.favorites
        function onToggled(id, favorite) { if (id === button.tournamentId) button.toggled(favorite) }
    }
}
