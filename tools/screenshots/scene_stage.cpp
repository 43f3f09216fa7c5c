#include "scene.h"

#include "storage/memory_storage.h"
#include "velmarisa_modules.h"

namespace velmarisa::screenshots {

namespace {

// The theme's colour changes last 200 ms. A longer animation (a countdown) is shown where it is after the
// limit.
constexpr int kColourChangeMs = 250;
constexpr int kSettleLimitMs = 1300;

// Secure storage that is not available, as on a desktop without a keyring.
class UnavailableStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw StorageError(QStringLiteral("no keyring"));
    }
    QCoro::Task<> write(QString, QString) override { throw StorageError(QStringLiteral("no keyring")); }
    QCoro::Task<> deleteAll() override { throw StorageError(QStringLiteral("no keyring")); }
};

// Whether the object is, or belongs to, an item shown on the window: a page the window has let go of (waiting
// for its deletion) is not.
bool shown(QObject* object, QQuickWindow& window) {
    while (object && !qobject_cast<QQuickItem*>(object))
        object = object->parent();
    auto* item = qobject_cast<QQuickItem*>(object);
    return item && item->window() == &window && item->isVisible();
}

// Whether something on the window is still on its way to how the scene looks: a picture still loading, a
// transition or a finite animation still running (endless ones, such as a spinner, never end and are not
// waited for).
bool settling(QQuickWindow& window) {
    QList<QObject*> objects = window.contentItem()->findChildren<QObject*>();
    objects.append(window.findChildren<QObject*>());
    return std::any_of(objects.cbegin(), objects.cend(), [&window](QObject* object) {
        if (object->inherits("QQuickImageBase"))
            return shown(object, window) && object->property("status").toInt() == 2; // Image.Loading
        // Transitions run no animation object of their own: a page being pushed, a sheet opening.
        if (object->inherits("QQuickStackView"))
            return shown(object, window) && object->property("busy").toBool();
        if (object->inherits("QQuickPopup"))
            return object->property("visible").toBool() && !object->property("opened").toBool();
        if (object->inherits("QQuickAbstractAnimation"))
            return shown(object, window) && object->property("running").toBool() &&
                   object->property("loops").toInt() > 0;
        return false;
    });
}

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
        m_engine->loadData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                           "Window { "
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
        // The client's opening flight is the same in every scene and not what any scene shows: it ends at
        // once rather than after its seconds.
        if (AuthFlow* flow = signInFlow(*window); flow && flow->page() == AuthFlow::Page::Intro)
            flow->finishIntro();
        if (timer.elapsed() > 10000) {
            m_error = QStringLiteral("never became ready");
            return;
        }
        spin(20);
    }
    if (scene.act)
        scene.act(*state, *window);
    // Images decode and the landing and reveal animations settle; colour changes (no animation object to ask)
    // take their few frames.
    timer.restart();
    while (timer.elapsed() < kSettleLimitMs && (timer.elapsed() < kColourChangeMs || settling(*window)))
        spin(20);
    m_window = window;
}

StagedScene::~StagedScene() {
    m_engine.reset();
    setCurrentService(nullptr);
}

} // namespace velmarisa::screenshots
