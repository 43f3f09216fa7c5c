// The session kept in the platform's secure storage between runs, against the local service; and what a run
// without any secure storage makes of its stored session.
#include "await_task.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "test_config.h"

#include "features/auth/auth_controller.h"
#include "storage/keychain_storage.h"

#include <QtTest>

#include <memory>

using namespace velmarisa;
using testing::awaitTask;

namespace {

// The address the ctest of the storage-less run gives the session bus: nothing listens there.
constexpr char unreachableBus[] = "unix:path=/nonexistent";

} // namespace

class TestKeychainSession : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // A service name of its own, so that a run on a developer's machine never touches the client's entries.
    const QString m_keychainService =
        QStringLiteral("Velmarisa-session-test-%1").arg(QCoreApplication::applicationPid());

    // One run of the client: a controller over its own connection to the platform store.
    std::unique_ptr<AuthController> newRun() {
        return std::make_unique<AuthController>(
            AuthApi(localConfig(m_service.port()), testHttp()),
            SecureSessionStore(std::make_shared<KeychainStorage>(m_keychainService)),
            GoogleDesktopSettings{});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen(0) != 0); }

    void sessionSurvivesARestartAndLogoutClearsIt() {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") == QLatin1String(unreachableBus))
            QSKIP("no D-Bus session bus: run under scripts/test (dbus-run-session with gnome-keyring)");
        auto cleanup = qScopeGuard([&] { awaitTask(KeychainStorage(m_keychainService).deleteAll()); });

        auto first = newRun();
        awaitTask(first->restore());
        QCOMPARE(first->status(), AuthStatus::signedOut);
        awaitTask(first->login(QString::fromLatin1(devservice::demo::kPlayerEmail),
                               QString::fromLatin1(devservice::demo::kPassword)));
        QCOMPARE(first->status(), AuthStatus::signedIn);
        const AuthTokens signedIn = *first->tokens();
        const QString installId =
            awaitTask(SecureSessionStore(std::make_shared<KeychainStorage>(m_keychainService)).installId());
        first.reset();

        auto second = newRun();
        awaitTask(second->restore());

        // Exactly the session the service issued, expiry to the millisecond and session id included, and
        // usable without a refresh.
        QCOMPARE(second->status(), AuthStatus::signedIn);
        QCOMPARE(second->tokens(), std::optional<AuthTokens>(signedIn));
        QCOMPARE(awaitTask(second->validAccessToken()), signedIn.accessToken);
        QCOMPARE(m_service.refreshRequestCount(), 0);
        QCOMPARE(
            awaitTask(SecureSessionStore(std::make_shared<KeychainStorage>(m_keychainService)).installId()),
            installId);

        awaitTask(second->logout());

        QCOMPARE(second->status(), AuthStatus::signedOut);
        KeychainStorage raw(m_keychainService);
        for (const char* key : {SecureSessionStore::sessionKey, SecureSessionStore::accessKey,
                                SecureSessionStore::installIdKey, KeychainStorage::indexKey})
            QCOMPARE(awaitTask(raw.read(QString::fromLatin1(key))), std::nullopt);
        auto third = newRun();
        awaitTask(third->restore());
        QCOMPARE(third->status(), AuthStatus::signedOut);
    }

    // Run by its own ctest, whose environment points the session bus at nothing: the store must fail at
    // once, not after the bus's call time-out, and the stored session is then unknown rather than absent.
    void restoreWithoutSecureStorageIsOffline() {
        if (qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") != QLatin1String(unreachableBus))
            QSKIP("needs a process without a session bus: run by ctest as test_keychain_session_unavailable");
        auto controller = newRun();
        QSignalSpy changes(controller.get(), &AuthController::changed);

        // Well inside the bus's 25-second call time-out.
        awaitTask(controller->restore(), 5000);

        QCOMPARE(controller->status(), AuthStatus::offline);
        QCOMPARE(changes.size(), 1);
        QVERIFY(!controller->tokens());
        QVERIFY_THROWS_EXCEPTION(
            StorageError,
            awaitTask(KeychainStorage(m_keychainService).read(QStringLiteral("a2_session_v2")), 5000));
        QCOMPARE(m_service.refreshRequestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeychainSession)
#include "test_keychain_session.moc"
