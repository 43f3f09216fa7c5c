#pragma once

#include "arena_preferences.h"
#include "config/app_config.h"
#include "features/auth/auth_controller.h"
#include "features/profile/product_repository.h"
#include "navigation/navigator.h"
#include "network/compatibility_api.h"
#include "session/session_context.h"
#include "storage/secure_storage.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <memory>

namespace velmarisa {

// The root component's state for the whole run: the one HTTP client, the one AuthController and the session
// context every screen receives, the navigator, preferences, the compatibility gate, and the reaction to
// session changes (preferences restored after sign-in, reset and the pages above the first closed when the
// session ends).
class VelmarisaAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the start-up sequence")
    /// The display preferences of the signed-in player.
    Q_PROPERTY(velmarisa::ArenaPreferences* preferences READ preferences CONSTANT)
    /// The one session controller.
    Q_PROPERTY(velmarisa::AuthController* controller READ controller CONSTANT)
    /// What every screen model is given: configuration, HTTP client, tokens, storage, clock, realtime.
    Q_PROPERTY(velmarisa::SessionContext* session READ session CONSTANT)
    /// The pages above the first one, by route name; closed when the session ends.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator CONSTANT)
    /// What the root page shows: launch, failed check, upgrade notice, or the sign-in flow.
    Q_PROPERTY(Gate gate READ gate NOTIFY gateChanged)
    /// The oldest client version the service still accepts ("—" when it named none).
    Q_PROPERTY(QString minimumSupportedVersion READ minimumSupportedVersion NOTIFY gateChanged)

public:
    // QML reaches only enumerators that begin with a capital letter.
    enum class Gate { Checking, CheckFailed, UpgradeRequired, Compatible };
    Q_ENUM(Gate)

    VelmarisaAppState(AppConfig config, std::shared_ptr<SecureStorage> storage,
                      GoogleDesktopSettings google = {}, QObject* parent = nullptr);
    ~VelmarisaAppState() override;

    [[nodiscard]] ArenaPreferences* preferences() { return &m_preferences; }
    [[nodiscard]] AuthController* controller() { return m_controller.get(); }
    [[nodiscard]] SessionContext* session() { return m_session.get(); }
    [[nodiscard]] Navigator* navigator() { return &m_navigator; }
    [[nodiscard]] Gate gate() const { return m_gate; }
    [[nodiscard]] const QString& minimumSupportedVersion() const { return m_minimumSupportedVersion; }
    [[nodiscard]] int generation() const { return m_generation; }
    [[nodiscard]] const AppConfig& config() const { return m_config; }

    // Runs the compatibility check (again); the launch page shows until it ends.
    Q_INVOKABLE void checkCompatibility();

Q_SIGNALS:
    void gateChanged();

private:
    void onControllerChanged();
    QCoro::Task<> restorePreferences(int generation);
    QCoro::Task<> runCompatibilityCheck(int attempt);

    AppConfig m_config;
    std::shared_ptr<QaHttpClient> m_http;
    ArenaPreferences m_preferences;
    std::unique_ptr<AuthController> m_controller;
    std::unique_ptr<SessionContext> m_session;
    Navigator m_navigator;
    CompatibilityApi m_compatibility;
    ProductRepository m_product;
    Gate m_gate = Gate::Checking;
    QString m_minimumSupportedVersion;
    int m_checkAttempt = 0;
    std::optional<AuthStatus> m_lastStatus;
    int m_generation = 0;
};

} // namespace velmarisa
