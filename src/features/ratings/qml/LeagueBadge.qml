import QtQuick
import Velmarisa.Ratings

// The league picture for a badge key and a league code, named by the league's public name.
LeaguePicture {
    property var badgeKey: null
    property var leagueCode: null

    asset: LeagueVocabulary.leagueBadgeAsset(badgeKey, leagueCode)
    name: LeagueVocabulary.publicLeagueName(leagueCode)
}
