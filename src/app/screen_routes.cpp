/*
 * Fills the navigator's table that turns a route name into the address of a QML page. Screens are
 * then opened by name alone, as the practice autoplay does with "practice", and no caller needs to
 * know where a page file lives.
 */
#include "screen_routes.h"

#include "navigation/navigator.h"

namespace velmarisa {

namespace {
// Joins the module's resource prefix and a relative path: "Guest/GuestLobby.qml" becomes
// qrc:/Velmarisa/Guest/GuestLobby.qml. Resource paths are case-sensitive, so folder and file names
// must match exactly.
QUrl page(const char* path) {
    return QUrl(QStringLiteral("qrc:/Velmarisa/") + QLatin1String(path));
}
} // namespace

// Runs in the constructor of VelmarisaAppState, so the names are known before the root component
// exists. Route names are plain strings that the compiler does not check: renaming one here means
// changing each place that opens it.
void addScreenRoutes(Navigator& navigator) {
    navigator.addRoute(QStringLiteral("tournamentDetail"), page("Tournaments/K4TournamentDetailPage.qml"));
    navigator.addRoute(QStringLiteral("tournamentLobby"), page("Tournaments/K4LobbyPage.qml"));
    navigator.addRoute(QStringLiteral("tournamentRules"), page("Tournaments/K4TournamentRulesPage.qml"));
    navigator.addRoute(QStringLiteral("favorites"), page("Tournaments/K4FavoriteTournamentsScreen.qml"));
    navigator.addRoute(QStringLiteral("leagueCatalog"), page("Ratings/LeagueCatalogPage.qml"));
    navigator.addRoute(QStringLiteral("leagueLeaderboard"), page("Ratings/LeagueLeaderboardPage.qml"));
    navigator.addRoute(QStringLiteral("ratingLeaderboard"), page("Ratings/LeaderboardPage.qml"));
    navigator.addRoute(QStringLiteral("liveGame"), page("Gameplay/LiveGameScreen.qml"));
    // A route name need not resemble its folder or file, so a page can move or be renamed by
    // changing only its path here.
    navigator.addRoute(QStringLiteral("spectator"), page("Audience/BroadcastScreen.qml"));
    navigator.addRoute(QStringLiteral("ratingHub"), page("Ratings/RatingHubPage.qml"));
    navigator.addRoute(QStringLiteral("historyDetail"), page("Ratings/HistoryDetailPage.qml"));
    navigator.addRoute(QStringLiteral("seasonCatalog"), page("Ratings/K4SeasonCatalogPage.qml"));
    navigator.addRoute(QStringLiteral("profileEdit"), page("Profile/EditProfilePage.qml"));
    navigator.addRoute(QStringLiteral("newsDetail"), page("Home/K4NewsDetailPage.qml"));
    navigator.addRoute(QStringLiteral("legal"), page("Profile/K4LegalPage.qml"));
    navigator.addRoute(QStringLiteral("legalDocument"), page("Profile/LegalDocumentPage.qml"));
    navigator.addRoute(QStringLiteral("tournamentIdentity"), page("Profile/TournamentIdentityScreen.qml"));
    navigator.addRoute(QStringLiteral("awards"), page("Ratings/K4AwardsPage.qml"));
    // The notification list sits in the Shell folder, while its preferences page below comes from
    // Notifications.
    navigator.addRoute(QStringLiteral("notifications"), page("Shell/NotificationsScreen.qml"));
    navigator.addRoute(QStringLiteral("notificationPreferences"),
                       page("Notifications/NotificationPreferencesPage.qml"));
    // The security, settings and support pages share the Security folder.
    navigator.addRoute(QStringLiteral("security"), page("Security/K4SecurityScreen.qml"));
    navigator.addRoute(QStringLiteral("settings"), page("Security/K4SettingsScreen.qml"));
    navigator.addRoute(QStringLiteral("support"), page("Security/K4SupportScreen.qml"));
    navigator.addRoute(QStringLiteral("family"), page("Family/FamilyScreen.qml"));
    navigator.addRoute(QStringLiteral("familyChild"), page("Family/FamilyChildScreen.qml"));
    navigator.addRoute(QStringLiteral("childHistory"), page("Family/ChildHistory.qml"));
    navigator.addRoute(QStringLiteral("guardianPermission"), page("Family/GuardianPermissionScreen.qml"));
    navigator.addRoute(QStringLiteral("guest"), page("Guest/GuestJourney.qml"));
    navigator.addRoute(QStringLiteral("guestEnrollment"), page("Guest/GuestEnrollment.qml"));
    navigator.addRoute(QStringLiteral("guestLobby"), page("Guest/GuestLobby.qml"));
    // The practice autoplay opens this route by name and passes a "session" property with it.
    navigator.addRoute(QStringLiteral("practice"), page("Practice/PracticeScreen.qml"));
}

} // namespace velmarisa
