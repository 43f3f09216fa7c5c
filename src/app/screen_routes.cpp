#include "screen_routes.h"

#include "navigation/navigator.h"

namespace velmarisa {

namespace {
QUrl page(const char* path) {
    return QUrl(QStringLiteral("qrc:/Velmarisa/") + QLatin1String(path));
}
} // namespace

void addScreenRoutes(Navigator& navigator) {
    navigator.addRoute(QStringLiteral("tournamentDetail"),
                       page("features/tournaments/qml/K4TournamentDetailPage.qml"));
    navigator.addRoute(QStringLiteral("tournamentLobby"), page("features/tournaments/qml/K4LobbyPage.qml"));
    navigator.addRoute(QStringLiteral("tournamentRules"),
                       page("features/tournaments/qml/K4TournamentRulesPage.qml"));
    navigator.addRoute(QStringLiteral("favorites"),
                       page("features/tournaments/qml/K4FavoriteTournamentsScreen.qml"));
    navigator.addRoute(QStringLiteral("liveGame"), page("features/gameplay/qml/LiveGameScreen.qml"));
    navigator.addRoute(QStringLiteral("spectator"), page("features/audience/qml/BroadcastScreen.qml"));
    // Screens not built yet stand as placeholders under their own route names.
    for (const char* route : {"guest", "practice", "tournamentResult", "profileEdit", "tournamentIdentity"})
        navigator.addRoute(QString::fromLatin1(route), page("features/shell/qml/PlaceholderPage.qml"));
}

} // namespace velmarisa
