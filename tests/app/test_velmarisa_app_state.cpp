// The root state against the local service: the compatibility gate and the reaction to session changes.
#include "await_task.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "gui_test_main.h"
#include "storage/memory_storage.h"
#include "test_config.h"
#include "velmarisa_app_state.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;
using testing::awaitTask;
using Gate = VelmarisaAppState::Gate;

// Makes the enum a QVariant type, which the "mode" column and QFETCH need to carry it from the
// data table to the test.
Q_DECLARE_METATYPE(devservice::CompatibilityMode)

class TestVelmarisaAppState : public QObject {
    Q_OBJECT

    devservice::DevService m_service;

    // Each state gets its own empty MemoryStorage, so no session or preference leaks from one test
    // to the next; only m_service is shared. Call it after initTestCase, because the port is read
    // here and exists only once the service listens.
    std::unique_ptr<VelmarisaAppState> makeState() {
        return std::make_unique<VelmarisaAppState>(localConfig(m_service.port(), AppEnvironment::test),
                                                   std::make_shared<MemoryStorage>());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen(0) != 0); }
    // Runs after each test or data row, a failed one too, so a mode left at failing cannot spoil
    // the next.
    void cleanup() { m_service.setCompatibilityMode(devservice::CompatibilityMode::normal); }

    void gateFollowsTheCheck_data() {
        QTest::addColumn<devservice::CompatibilityMode>("mode");
        QTest::addColumn<Gate>("gate");
        QTest::addColumn<QString>("minimum");
        QTest::newRow("compatible") << devservice::CompatibilityMode::normal << Gate::Compatible << "1.1.7";
        QTest::newRow("upgrade") << devservice::CompatibilityMode::upgradeRequired << Gate::UpgradeRequired
                                 << "1.2.0";
        QTest::newRow("failing") << devservice::CompatibilityMode::failing << Gate::CheckFailed << "";
    }
    void gateFollowsTheCheck() {
        QFETCH(devservice::CompatibilityMode, mode);
        QFETCH(Gate, gate);
        QFETCH(QString, minimum);
        m_service.setCompatibilityMode(mode);
        auto state = makeState();
        state->checkCompatibility();
        // Nothing has run the event loop since the call, so checkCompatibility must enter Checking
        // at once, before any answer. QTRY_COMPARE then spins the loop until the answer moves the
        // gate.
        QCOMPARE(state->gate(), Gate::Checking);
        QTRY_COMPARE(state->gate(), gate);
        QCOMPARE(state->minimumSupportedVersion(), minimum);
    }

    void retryShowsTheLaunchPageThenTheSignIn() {
        m_service.setCompatibilityMode(devservice::CompatibilityMode::failing);
        auto state = makeState();
        state->checkCompatibility();
        QTRY_COMPARE(state->gate(), Gate::CheckFailed);
        m_service.setCompatibilityMode(devservice::CompatibilityMode::normal);
        state->checkCompatibility();
        QCOMPARE(state->gate(), Gate::Checking);
        QTRY_COMPARE(state->gate(), Gate::Compatible);
    }

    void signInRestoresHighContrastFromTheProfile() {
        auto state = makeState();
        awaitTask(
            state->controller()->login(devservice::demo::kHighContrastEmail, devservice::demo::kPassword));
        // The login task can finish before the profile is in, so the preference is polled, not
        // compared once.
        QTRY_VERIFY(state->preferences()->highContrast());
        QVERIFY(!state->preferences()->reducedMotion());
    }

    void aLateProfileAfterSignOutIsDropped() {
        auto state = makeState();
        QSignalSpy closes(state->navigator(), &Navigator::popRequested);
        // Set before the login, whose profile request is the one to hold back. 300 ms leaves room
        // to sign out first, and the 600 ms wait below outlasts it.
        m_service.delayNext("GET", "/v1/player/profile", 300);
        awaitTask(
            state->controller()->login(devservice::demo::kHighContrastEmail, devservice::demo::kPassword));
        QVERIFY(state->navigator()->open(QStringLiteral("tournamentRules")));
        const int signedInGeneration = state->generation();
        state->controller()->showSignedOut();
        QCOMPARE(state->generation(), signedInGeneration + 1);
        // The profile answer arrives after the sign-out and must change nothing.
        QTest::qWait(600);
        QVERIFY(!state->preferences()->highContrast());
        QCOMPARE(closes.count(), 1);
        QCOMPARE(closes.first().first().toBool(), true); // every page above the first
        QCOMPARE(state->navigator()->depth(), 1);
    }

    void aStatusChangeWithinTheFrameCancelsThePendingClose() {
        auto state = makeState();
        QSignalSpy closes(state->navigator(), &Navigator::popRequested);
        awaitTask(state->controller()->login(devservice::demo::kPlayerEmail, devservice::demo::kPassword));
        QVERIFY(state->navigator()->open(QStringLiteral("tournamentRules")));
        // The close that this sign-out asks for is put off, not sent at once. The login returns
        // the state to signed in before it falls due, so popRequested must stay at zero and the
        // depth at 2: the first page plus tournamentRules. The 50 ms wait gives an uncancelled
        // close time to show.
        state->controller()->showSignedOut();
        awaitTask(state->controller()->login(devservice::demo::kPlayerEmail, devservice::demo::kPassword));
        QTest::qWait(50);
        QCOMPARE(closes.count(), 0);
        QCOMPARE(state->navigator()->depth(), 2);
    }
};

VELMARISA_GUI_TEST_MAIN(TestVelmarisaAppState)
#include "test_velmarisa_app_state.moc"
