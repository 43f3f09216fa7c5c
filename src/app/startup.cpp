#include "startup.h"

#include "config/app_config.h"
#include "config/app_dependencies.h"
#include "diagnostics/qa_diagnostics.h"
#include "diagnostics/qa_error_handlers.h"
#include "storage/keychain_storage.h"
#include "velmarisa_app_state.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>

namespace velmarisa {

namespace {

void loadFonts() {
    const QStringList faces{"Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black"};
    for (const QString& face : faces)
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/inter/Inter-%1.otf").arg(face));
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/material-icons/MaterialIcons-Regular.ttf"));
    QFont::insertSubstitutions(QStringLiteral("VelmarisaSans"),
                               {QStringLiteral("Inter"), QStringLiteral("Noto Sans"),
                                QStringLiteral("Roboto"), QStringLiteral("Arial"),
                                QStringLiteral("sans-serif")});
}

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

StartedClient startVelmarisa(QQmlApplicationEngine& engine) {
    const AppConfig config = AppConfig::fromEnvironment();
    QaDiagnostics::configure(config);
    installQaErrorHandlers(&engine);

    auto* dependencies = new AppDependencies(config, &engine);
    auto* appState = new VelmarisaAppState(config, std::make_shared<KeychainStorage>(), &engine);
    loadFonts();
    loadRussianTranslations();

    engine.setInitialProperties({{QStringLiteral("dependencies"), QVariant::fromValue(dependencies)},
                                 {QStringLiteral("appState"), QVariant::fromValue(appState)}});
    engine.loadData("import Velmarisa\nMain {}\n");
    QQuickWindow* window = engine.rootObjects().isEmpty()
                               ? nullptr
                               : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    return {window, config.environment() == AppEnvironment::development ||
                        config.environment() == AppEnvironment::test};
}

} // namespace velmarisa
