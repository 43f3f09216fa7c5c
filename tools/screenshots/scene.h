// What a screenshot scene is, and the steps that scenes share.
#pragma once

#include "app_fonts.h"
#include "async/detached.h"
#include "config/app_config.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "features/auth/auth_flow.h"
#include "storage/memory_storage.h"
#include "velmarisa_app_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

#include "features/shell/product_shell.h"
#include "features/tournaments/k4_tournaments_state.h"

#include <cstdio>
#include <functional>

namespace velmarisa::screenshots {

struct Scene {
    QString name;
    QSize size;
    // Empty: the whole client (Main); otherwise this QML body is shown alone in a window on the backdrop.
    QByteArray component;
    std::function<void(devservice::DevService&)> arrange;
    // The scene is ready when this holds (checked between frames).
    std::function<bool(VelmarisaAppState&, QQuickWindow&)> ready;
    std::function<void(VelmarisaAppState&, QQuickWindow&)> act = nullptr;
};

// A scene on screen, built the one way every scene is: its own local service and engine, the scene's
// arrangement, then its steps once it is ready, then a wait (bounded) for pictures, transitions and
// animations to settle. The client's opening flight is cut short: no scene shows it.
class StagedScene {
public:
    StagedScene(const Scene& scene, const QString& qmlImportPath);
    ~StagedScene();
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;

    // Null when the scene could not be built; error() says why.
    [[nodiscard]] QQuickWindow* window() const { return m_window; }
    [[nodiscard]] const QString& error() const { return m_error; }

private:
    // Declared first so that it outlives the engine and the screens that talk to it.
    devservice::DevService m_service;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QString m_error;
};

// Adds scenes to the tool; each scenes_*.cpp registers its own from a static initialiser.
bool registerScenes(std::function<QList<Scene>()> scenes);
[[nodiscard]] QList<Scene> registeredScenes();

// The service of the scene being rendered, for scenes that read what it mailed or change it mid-scene.
[[nodiscard]] devservice::DevService& currentService();
void setCurrentService(devservice::DevService* service);

void spin(int milliseconds);
// Spins until the condition holds or five seconds have passed.
void waitFor(const std::function<bool()>& condition);
[[nodiscard]] bool gateIs(VelmarisaAppState& state, VelmarisaAppState::Gate gate);
// The sign-in flow of the first page, once it is shown.
[[nodiscard]] AuthFlow* signInFlow(QQuickWindow& window);
[[nodiscard]] bool flowShows(QQuickWindow& window, AuthFlow::Page page);
// The scene is ready once the sign-in form shows.
[[nodiscard]] bool signInFormShown(VelmarisaAppState& state, QQuickWindow& window);
void submit(QQuickWindow& window, const QString& email, const QString& password);
void signInDemo(VelmarisaAppState& state, QQuickWindow& window);

// An object of the visual tree (items and their non-visual children), whatever its QObject parent.
template <typename T> T* findInTree(QQuickItem* item, const QString& name = {}) {
    if (!item)
        return nullptr;
    if (auto* self = qobject_cast<T*>(item); self && (name.isEmpty() || item->objectName() == name))
        return self;
    for (QObject* child : item->children()) {
        auto* found = qobject_cast<T*>(child);
        if (found && (name.isEmpty() || child->objectName() == name))
            return found;
    }
    for (QQuickItem* child : item->childItems()) {
        if (T* found = findInTree<T>(child, name))
            return found;
    }
    return nullptr;
}

template <typename T> T* findInWindow(QQuickWindow& window, const QString& name = {}) {
    if (T* found = window.findChild<T*>(name))
        return found;
    if (T* found = findInTree<T>(window.contentItem(), name))
        return found;
    return nullptr;
}

// Signs the demo account in and shows the tournaments section once its first load has ended.
K4TournamentsState* openCatalogue(VelmarisaAppState& state, QQuickWindow& window);
void showTab(VelmarisaAppState& state, QQuickWindow& window, int tab);
// A tournament of the screenshot world, its times relative to the service's clock.
void addTournament(devservice::DevService& service, const QString& id,
                   const std::function<void(devservice::Tournament&, const QDateTime&)>& shape);
// Signs the demo player in and opens the route's page with the session on the root navigator; the pointer
// rests away from the page, so that no tooltip shows.
void openRoute(QQuickWindow& window, VelmarisaAppState& state, const QString& route, QVariantMap properties);
// Opens a tournament page (openRoute) and waits for its model.
void openTournamentPage(QQuickWindow& window, VelmarisaAppState& state, const QString& route,
                        const QVariantMap& properties, const char* modelName);
// A scene of the detail page for one tournament of the screenshot world.
Scene detailScene(const QString& name, QSize size, const QString& id,
                  std::function<void(devservice::Tournament&, const QDateTime&)> shape,
                  std::function<void(devservice::DevService&)> after = {});
void enrolDemo(devservice::DevService& service, const QString& id);

} // namespace velmarisa::screenshots
