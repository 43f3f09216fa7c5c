// The home section after sign-in: from its creation to the first frame that shows all its cards (its five
// requests answered by the local service in the same process), against the first frame of the shell's empty
// section page in the same window.
#include "dev_service.h"
#include "dev_sign_in.h"
#include "median_time.h"
#include "navigation/navigator.h"
#include "scripted_token_provider.h"
#include "test_session.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

#include "velmarisa_modules.h"

using namespace velmarisa;

namespace {

// Spins until `condition` holds; false after ten seconds.
template <typename Condition> bool spinUntil(Condition condition) {
    QElapsedTimer wait;
    wait.start();
    while (!condition()) {
        if (wait.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "velmarisa.qa.debug=false");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;

    devservice::DevService service;
    if (service.listen(0) == 0)
        return 1;
    DevHttp http(service.baseUrl());
    ScriptedTokenProvider tokens;
    tokens.token = devAccessToken(http);
    const std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    Navigator navigator;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
    QQmlComponent empty(&engine);
    empty.setData(QByteArray(kVelmarisaImports) + "K4Page { title: \"Главная\"; width: 1280; height: 820 }",
                  QUrl());
    QQmlComponent home(&engine);
    home.setData(QByteArray(kVelmarisaImports) + "K4Home { width: 1280; height: 820; shown: true }", QUrl());

    QQuickWindow window;
    window.resize(1280, 820);
    window.show();
    int swapped = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++swapped; });

    bool failed = false;
    // Shows one item made by `component`; done once `ready` holds and a frame has been swapped after it.
    const auto firstFrame = [&](QQmlComponent& component, const QVariantMap& initial, auto ready) {
        std::unique_ptr<QObject> object(component.createWithInitialProperties(initial));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            failed = true;
            return;
        }
        item->setParentItem(window.contentItem());
        if (!spinUntil([&] { return ready(item); }))
            failed = true;
        const int before = swapped;
        window.update();
        if (!spinUntil([&] { return swapped > before; }))
            failed = true;
    };
    const QVariantMap arguments{{QStringLiteral("session"), QVariant::fromValue(session.get())},
                                {QStringLiteral("navigator"), QVariant::fromValue(&navigator)}};
    const auto homeReady = [](QQuickItem* item) {
        QObject* model = item->findChild<QObject*>(QStringLiteral("homeModel"));
        // State::Ready
        return model && model->property("state").toInt() == 2;
    };
    const auto emptyReady = [](QQuickItem*) { return true; };

    // One of each first, so that both start from warm caches.
    firstFrame(empty, {}, emptyReady);
    firstFrame(home, arguments, homeReady);
    const double bare = medianMs(rounds, [&] { firstFrame(empty, {}, emptyReady); });
    const double full = medianMs(rounds, [&] { firstFrame(home, arguments, homeReady); });
    if (failed) {
        std::fprintf(stderr, "a first frame did not come\n");
        return 1;
    }
    std::printf("first frame, median of %d: home section with its cards %.1f ms, the shell's empty section "
                "%.1f ms, ratio %.1f\n",
                rounds, full, bare, full / bare);
    return 0;
}
