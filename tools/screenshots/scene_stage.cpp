#include "scene.h"

#include "storage/memory_storage.h"
#include "velmarisa_modules.h"

namespace velmarisa::screenshots {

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

} // namespace

StagedScene::StagedScene(const Scene& scene, const QString& qmlImportPath) {
    if (m_service.listen(0) == 0) {
        m_error = QStringLiteral("the local service did not start");
        return;
    }
    setCurrentService(&m_service);
    scene.arrange(m_service);
    const AppConfig config(QUrl(m_service.baseUrl()),
                           QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_service.port())),
                           AppEnvironment::development);

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(qmlImportPath);
    std::shared_ptr<SecureStorage> storage = std::make_shared<MemoryStorage>();
    if (scene.name == QLatin1String("sign-in-offline"))
        storage = std::make_shared<UnavailableStorage>();
    auto* state = new VelmarisaAppState(config, storage, {}, m_engine.get());
    m_engine->setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(state)}});
    if (scene.component.isEmpty())
        m_engine->loadData("import Velmarisa\nMain {}\n");
    else
        m_engine->loadData(QByteArray("import QtQuick\n") + kVelmarisaImports + "Window { "
                           "required property var appState; visible: true; color: \"#02091B\"\n" +
                           scene.component + "\n}\n");
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    if (!window) {
        m_error = QStringLiteral("the scene's QML did not load");
        return;
    }
    window->resize(scene.size);
    QElapsedTimer timer;
    timer.start();
    while (!scene.ready(*state, *window)) {
        if (timer.elapsed() > 10000) {
            m_error = QStringLiteral("never became ready");
            return;
        }
        spin(20);
    }
    if (scene.act)
        scene.act(*state, *window);
    spin(1300); // images decode and the landing and reveal animations settle
    m_window = window;
}

StagedScene::~StagedScene() {
    m_engine.reset();
    setCurrentService(nullptr);
}

} // namespace velmarisa::screenshots
