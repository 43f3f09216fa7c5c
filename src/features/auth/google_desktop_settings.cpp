#include "google_desktop_settings.h"

#include "build_config.h"

#include <QDesktopServices>

namespace velmarisa {

GoogleDesktopSettings GoogleDesktopSettings::fromBuild() {
    GoogleDesktopSettings settings;
    settings.clientId = QString::fromUtf8(build::googleClientId);
    settings.authorizationEndpoint =
        QUrl(QString::fromUtf8(build::googleAuthorizationEndpoint), QUrl::StrictMode);
    settings.launcher = &openInSystemBrowser;
    return settings;
}

bool openInSystemBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace velmarisa
