// Renders the client's main screens to PNG files against the in-process local service.
// Usage: velmarisa_screenshots OUTPUT_DIR [SCENE...]
#include "scene.h"

#include "storage/memory_storage.h"

#include <QDir>
#include <QScopeGuard>

using namespace velmarisa;
using namespace velmarisa::screenshots;

namespace {

// Secure storage that is not available, as on a desktop without a keyring.
class UnavailableStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw StorageError(QStringLiteral("no keyring"));
    }
    QCoro::Task<> write(QString, QString) override { throw StorageError(QStringLiteral("no keyring")); }
    QCoro::Task<> deleteAll() override { throw StorageError(QStringLiteral("no keyring")); }
};

bool render(const Scene& scene, const QString& directory) {
    devservice::DevService service;
    if (service.listen(0) == 0)
        return false;
    setCurrentService(&service);
    auto clearService = qScopeGuard([] { setCurrentService(nullptr); });
    scene.arrange(service);
    const AppConfig config(QUrl(service.baseUrl()),
                           QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(service.port())),
                           AppEnvironment::development);

    QQmlApplicationEngine engine;
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    std::shared_ptr<SecureStorage> storage = std::make_shared<MemoryStorage>();
    if (scene.name == QLatin1String("sign-in-offline"))
        storage = std::make_shared<UnavailableStorage>();
    auto* state = new VelmarisaAppState(config, storage, {}, &engine);
    engine.setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(state)}});
    if (scene.component.isEmpty())
        engine.loadData("import Velmarisa\nMain {}\n");
    else
        engine.loadData("import QtQuick\nimport Velmarisa\nWindow { "
                        "required property var appState; visible: true; color: \"#02091B\"\n" +
                        scene.component + "\n}\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return false;
    window->resize(scene.size);
    QElapsedTimer timer;
    timer.start();
    while (!scene.ready(*state, *window)) {
        if (timer.elapsed() > 10000) {
            std::fprintf(stderr, "%s: never became ready\n", qPrintable(scene.name));
            return false;
        }
        spin(20);
    }
    if (scene.act)
        scene.act(*state, *window);
    spin(1300); // images decode and the landing and reveal animations settle
    const QString path = QDir(directory).filePath(scene.name + QStringLiteral(".png"));
    if (!window->grabWindow().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    loadApplicationFonts();
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmarisa_screenshots OUTPUT_DIR [SCENE...]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(directory);
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));

    int failures = 0;
    for (const Scene& scene : registeredScenes()) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name))
            continue;
        if (!render(scene, directory))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
