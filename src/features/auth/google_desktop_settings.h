#pragma once

#include "config/build_settings.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace velmarisa {

// Opens an address in the user's browser; false when it could not be opened.
using UrlLauncher = std::function<bool(const QUrl& url)>;

// What a Google sign-in through the system browser needs; intervals are injectable for tests.
struct GoogleDesktopSettings {
    // The OAuth client identifier of the service's desktop client.
    QString clientId;
    // Google's authorisation endpoint (a local stand-in in development builds).
    QUrl authorizationEndpoint;
    // How long the user has to finish in the browser.
    std::chrono::milliseconds timeout{180'000};
    // How long the service may take to exchange the code.
    std::chrono::milliseconds exchangeTimeout{20'000};
    // A connection to the loopback listener that sends no complete request in this time is dropped.
    std::chrono::milliseconds idleConnectionTimeout{10'000};
    UrlLauncher launcher;

    // The identifier and endpoint of these build settings, opening the system browser.
    [[nodiscard]] static GoogleDesktopSettings fromBuild(const BuildSettings& build);
};

// QDesktopServices::openUrl; needs a QGuiApplication.
[[nodiscard]] bool openInSystemBrowser(const QUrl& url);

} // namespace velmarisa
