/*
 * Loads the client's root component into its own QML engine, with in-memory storage, and lets a
 * test reach the live objects by type and object name. The constructor makes the engine, then the
 * app state, then the window, and the lookups search from that window, so they need it to have
 * loaded. The walk to the profile passes the sign-in form, the game gate and the shell in turn,
 * waiting at each for the state that the next step relies on.
 */
#pragma once

#include "demo_accounts.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/account/k4_profile_state.h"
#include "features/auth/auth_flow.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "storage/memory_storage.h"
#include "velmarisa_app_state.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// The whole client in a window, as the program loads it, against a local service on `port`.
class ClientWindow {
public:
    static constexpr int kWait = 15000;

    explicit ClientWindow(quint16 port) : m_engine(std::make_unique<QQmlApplicationEngine>()) {
        m_engine->addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_state = new velmarisa::VelmarisaAppState(
            localConfig(port), std::make_shared<velmarisa::MemoryStorage>(), {}, m_engine.get());
        // Must come before loadData, which creates the root object and gives it these properties
        // as it does so.
        m_engine->setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(m_state)}});
        m_engine->loadData("import Velmarisa\nMain {}\n");
        // With no root object value(0) is null and the cast keeps it null, so a failed load shows
        // up as a null window.
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }

    [[nodiscard]] velmarisa::VelmarisaAppState* state() const { return m_state; }
    // Null when the root component did not load.
    [[nodiscard]] QQuickWindow* window() const { return m_window; }
    template <typename T> T* find(const QString& name = {}) const {
        return findInTree<T>(m_window->contentItem(), name);
    }
    [[nodiscard]] velmarisa::AuthFlow* flow() const {
        return m_window->findChild<velmarisa::AuthFlow*>(QStringLiteral("authFlow"));
    }

    // Shows the window at a desktop size, signs the demo player in through the form and shows the profile
    // section once it has loaded. Check QTest::currentTestFailed() afterwards.
    void openProfileAsDemoPlayer() {
        // A failed QVERIFY only returns from this function, so the caller goes on unless it checks
        // for the failure itself.
        QVERIFY(m_window);
        m_window->resize(1366, 820);
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        // The flow is looked up again on each try, and tested for null first, because it may not
        // exist yet.
        QTRY_VERIFY_WITH_TIMEOUT(flow() && flow()->page() == velmarisa::AuthFlow::Page::Form, kWait);
        flow()->setEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
        flow()->setPassword(QString::fromLatin1(devservice::demo::kPassword));
        flow()->submit();
        using velmarisa::ActiveGameGate;
        QTRY_VERIFY_WITH_TIMEOUT(find<ActiveGameGate>(QStringLiteral("activeGameGate")) &&
                                     find<ActiveGameGate>(QStringLiteral("activeGameGate"))->stage() ==
                                         ActiveGameGate::Stage::Sections,
                                 kWait);
        auto* shell = find<velmarisa::ProductShell>();
        QVERIFY(shell);
        shell->setSection(velmarisa::ProductShell::profile);
        using velmarisa::K4ProfileState;
        QTRY_VERIFY_WITH_TIMEOUT(find<K4ProfileState>(QStringLiteral("profileModel")) &&
                                     find<K4ProfileState>(QStringLiteral("profileModel"))->state() ==
                                         K4ProfileState::State::Ready,
                                 kWait);
    }

private:
    // Deletes the root objects when it goes, so the window pointer must not be used after this
    // object.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    velmarisa::VelmarisaAppState* m_state = nullptr;
    QQuickWindow* m_window = nullptr;
};
