/*
 * Fills the browser sign-in settings from the build settings and leaves the three time limits at
 * their defaults.
 */
#include "google_desktop_settings.h"

#include <QDesktopServices>

namespace velmarisa {

GoogleDesktopSettings GoogleDesktopSettings::fromBuild(const BuildSettings& build) {
    GoogleDesktopSettings settings;
    settings.clientId = build.googleClientId;
    // Strict parsing turns a malformed address into an invalid QUrl, which identityToken refuses.
    settings.authorizationEndpoint = QUrl(build.googleAuthorizationEndpoint, QUrl::StrictMode);
    settings.launcher = &openInSystemBrowser;
    return settings;
}

bool openInSystemBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace velmarisa
