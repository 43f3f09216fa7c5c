/*
 * Builds the running client in a fixed order: configuration, diagnostics, application state, fonts
 * and translations, and last the root QML component. Each step relies on earlier ones, and the QML
 * comes last because it reads the state and shows text as soon as it is created.
 */
#include "startup.h"

#include "app_fonts.h"

#include "config/app_config.h"
#include "diagnostics/qa_diagnostics.h"
#include "diagnostics/qa_error_handlers.h"
#include "features/auth/google_desktop_settings.h"
#include "storage/keychain_storage.h"
#include "system_accessibility.h"
#include "velmarisa_app_state.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>

namespace velmarisa {

namespace {

// Makes Russian the default locale whatever the system uses, and loads the toolkit's own texts in
// it. A catalogue that fails to load is dropped, and its texts stay untranslated.
void loadRussianTranslations() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    for (const char* catalogue : {"qtbase", "qtdeclarative"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(russian, QString::fromLatin1(catalogue), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

StartedClient startVelmarisa(QQmlApplicationEngine& engine, const BuildSettings& build) {
    const AppConfig config = AppConfig::fromBuild(build);
    QaDiagnostics::configure(config);
    installQaErrorHandlers(&engine);

    // The engine owns the state, so it lives as long as the QML that uses it.
    auto* appState = new VelmarisaAppState(config, std::make_shared<KeychainStorage>(),
                                           GoogleDesktopSettings::fromBuild(build), &engine);
    // The window's reduced motion, high contrast and text scale follow the system's settings.
    (new SystemAccessibility(appState))->bind(*appState->preferences());
    loadApplicationFonts();
    loadRussianTranslations();

    // Must precede loadData(), which creates the root object with these properties.
    engine.setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(appState)}});
    engine.loadData("import Velmarisa\nMain {}\n");
    // A failed load leaves no root objects, so callers must expect a null window.
    QQuickWindow* window = engine.rootObjects().isEmpty()
                               ? nullptr
                               : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    return {window, config.environment() == AppEnvironment::development ||
                        config.environment() == AppEnvironment::test};
}

} // namespace velmarisa
