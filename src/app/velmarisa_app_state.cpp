/*
 * Ties the session's status to the rest of the client and runs the compatibility check behind the
 * gate. Both the check and the restoring of preferences are coroutines that may finish late, so
 * each start takes a new number from a counter and a result with an outdated number is dropped. A
 * change of session status also decides when preferences are reset and when the open pages close.
 */
#include "velmarisa_app_state.h"

#include "async/detached.h"
#include "screen_routes.h"

#include <QPointer>
#include <QTimer>

namespace velmarisa {

// Members are initialised in the order the class declares them, not the order written here. The
// configuration and HTTP client must come first because the others take them, and the controller
// copies the storage pointer before the session context moves it.
VelmarisaAppState::VelmarisaAppState(AppConfig config, std::shared_ptr<SecureStorage> storage,
                                     GoogleDesktopSettings google, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_http(std::make_shared<QaHttpClient>()),
      m_controller(std::make_unique<AuthController>(AuthApi(m_config, m_http), SecureSessionStore(storage),
                                                    std::move(google))),
      m_session(std::make_unique<SessionContext>(m_config, m_http, *m_controller, std::move(storage))),
      m_compatibility(m_config, m_http), m_product(m_config, m_http) {
    addScreenRoutes(m_navigator);
    connect(m_controller.get(), &AuthController::changed, this, &VelmarisaAppState::onControllerChanged);
}

VelmarisaAppState::~VelmarisaAppState() = default;

void VelmarisaAppState::checkCompatibility() {
    m_gate = Gate::Checking;
    Q_EMIT gateChanged();
    detached(runCompatibilityCheck(++m_checkAttempt));
}

QCoro::Task<> VelmarisaAppState::runCompatibilityCheck(int attempt) {
    // The object may be destroyed while the check is awaited. The guard is tested before any
    // member is read again.
    QPointer self(this);
    Gate gate = Gate::Compatible;
    QString minimum;
    try {
        const CompatibilityResult result = co_await m_compatibility.check();
        gate = result.status == CompatibilityStatus::compatible ? Gate::Compatible : Gate::UpgradeRequired;
        minimum = result.minimumSupportedVersion;
    } catch (...) {
        // Every failure, a lost connection included, leads to the retry page.
        gate = Gate::CheckFailed;
    }
    // If a retry starts attempt 2 while attempt 1 is waiting, the first result finds 1 against 2
    // and is dropped.
    if (!self || attempt != m_checkAttempt)
        co_return;
    m_gate = gate;
    m_minimumSupportedVersion = minimum;
    Q_EMIT gateChanged();
}

void VelmarisaAppState::onControllerChanged() {
    const AuthStatus status = m_controller->status();
    // The controller may report a change that leaves the status as it was; reacting to it would
    // restart the restore or reset. The first report passes because m_lastStatus starts empty.
    if (m_lastStatus == status)
        return;
    m_lastStatus = status;
    const int generation = ++m_generation;
    if (status == AuthStatus::signedIn) {
        detached(restorePreferences(generation));
        return;
    }
    // Runs for each status other than signedIn, while the pages close only for the three listed
    // below.
    m_preferences.reset();
    if (status == AuthStatus::signedOut || status == AuthStatus::expired || status == AuthStatus::suspended) {
        // After the current frame, and only if nothing has changed since.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                m_navigator.backToFirst();
        });
    }
}

// The generation is compared after each await, so a profile that arrives after a sign-out or a new
// sign-in is not applied to the wrong session.
QCoro::Task<> VelmarisaAppState::restorePreferences(int generation) {
    QPointer self(this);
    try {
        const QString token = co_await m_controller->validAccessToken();
        if (!self || generation != m_generation)
            co_return;
        const QJsonObject profile = co_await m_product.profile(token);
        if (!self || generation != m_generation)
            co_return;
        const QJsonValue settings = profile.value(QLatin1String("settings"));
        if (settings.isObject())
            m_preferences.apply(settings.toObject());
    } catch (...) {
        // Preferences simply stay as they are.
    }
}

} // namespace velmarisa
