// The system's accessibility settings as the desktop portal gives them, against a stand-in portal on the
// session bus, and how the window's preferences follow them.
#include "arena_preferences.h"
#include "system_accessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace velmarisa;

namespace {
constexpr auto kService = "org.freedesktop.portal.Desktop";
constexpr auto kPath = "/org/freedesktop/portal/desktop";
constexpr auto kInterface = "org.freedesktop.portal.Settings";
constexpr auto kAppearance = "org.freedesktop.appearance";
constexpr auto kGnome = "org.gnome.desktop.interface";
constexpr auto kGnomeA11y = "org.gnome.desktop.a11y.interface";

using Namespaces = QMap<QString, QVariantMap>;
} // namespace

// The settings interface of the desktop portal, answering from `values`, on its own connection.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // How ReadAll answers: as a portal does, as an old one without it, or with a reply of the wrong shape.
    enum class Mode { readAll, readOnly, malformed };

    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    // Settings by namespace and then by key. Tests fill this before the first reading; later
    // changes go through announce so that listeners hear of them.
    Namespaces values;
    Mode mode = Mode::readAll;

    // Stores the value before sending the signal, so a client that reads again on hearing it gets
    // the new value and not the old one.
    void announce(const QString& nameSpace, const QString& key, const QVariant& value) {
        values[nameSpace][key] = value;
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface),
                                                         QStringLiteral("SettingChanged"));
        // The value is wrapped in QDBusVariant so that it travels as the D-Bus variant type; sent
        // bare, it would give the signal a different signature for every kind of value.
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(m_bus.send(signal));
    }

public Q_SLOTS:
    void ReadAll(const QStringList& namespaces, const QDBusMessage& message) {
        // Switches off Qt's automatic reply for this call, so each path below has to send an
        // answer itself; a path that sent none would leave the caller waiting for its timeout.
        message.setDelayedReply(true);
        if (mode == Mode::readOnly) {
            m_bus.send(
                message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No ReadAll here")));
            return;
        }
        QDBusMessage reply = message.createReply();
        if (mode == Mode::malformed) {
            // One flat map where a map of maps is expected. It carries animations switched off, so
            // a client that took it at face value would show up as reduced motion.
            reply << QVariantMap{{QStringLiteral("enable-animations"), false}};
        } else {
            // The nested map is written by hand, with its key and value types named up front, so
            // that the reply has the right signature even when no namespace matches and the map is
            // empty.
            QDBusArgument all;
            all.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QVariantMap>());
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                // Namespaces are compared as whole strings; this portal does not expand patterns.
                if (!namespaces.contains(it.key()))
                    continue;
                all.beginMapEntry();
                all << it.key() << it.value();
                all.endMapEntry();
            }
            all.endMap();
            reply << QVariant::fromValue(all);
        }
        m_bus.send(reply);
    }

    // As older portals do, the value comes wrapped in one variant more.
    void Read(const QString& nameSpace, const QString& key, const QDBusMessage& message) {
        message.setDelayedReply(true);
        const QVariantMap keys = values.value(nameSpace);
        // A key that was not set is answered with an error, not with an empty value, so a client
        // reading key by key meets a failure for each setting the row leaves out.
        if (!keys.contains(key)) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                QStringLiteral("Requested setting not found")));
            return;
        }
        QDBusMessage reply = message.createReply();
        reply << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(keys.value(key)))));
        m_bus.send(reply);
    }

private:
    QDBusConnection m_bus;
};

Q_DECLARE_METATYPE(FakePortal::Mode)

class TestSystemAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePortal> m_portal;

    // Looks up the connection by the name under which initTestCase opened it, so it is of use only
    // after that has run.
    static QDBusConnection portalBus() { return QDBusConnection(QStringLiteral("fake-portal")); }

    // Taking the service name is what makes the portal exist for a client, so a test sets mode and
    // values first. It fails if another process on the bus already owns the name.
    void startPortal() {
        QVERIFY2(portalBus().registerService(QLatin1String(kService)),
                 qPrintable(portalBus().lastError().message()));
    }

    // Keeps the event loop turning until the first reading is over, which the D-Bus replies need
    // in order to arrive. Settled means finished, not successful: it is also reached when no
    // portal answers.
    static void awaitFirstReading(const SystemAccessibility& system) { QTRY_VERIFY(system.isSettled()); }

private Q_SLOTS:
    void initTestCase() {
        // A skip here skips all the tests in the class and leaves m_portal null, which is why
        // cleanupTestCase checks the pointer.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a D-Bus session bus");
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
        QVERIFY(bus.isConnected());
        m_portal = std::make_unique<FakePortal>(bus);
        // Exports the slots, so ReadAll and Read can be called over the bus while announce, an
        // ordinary method, stays private to the tests.
        QVERIFY(bus.registerObject(QLatin1String(kPath), m_portal.get(), QDBusConnection::ExportAllSlots));
    }

    // Drops the name first, so no client can meet the portal half reset. The next test then starts
    // without a portal until it calls startPortal.
    void cleanup() {
        portalBus().unregisterService(QLatin1String(kService));
        m_portal->values.clear();
        m_portal->mode = FakePortal::Mode::readAll;
    }

    void cleanupTestCase() {
        if (!m_portal)
            return;
        portalBus().unregisterObject(QLatin1String(kPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    void readsTheDesktopsSettingsAtStart_data() {
        QTest::addColumn<FakePortal::Mode>("mode");
        QTest::addColumn<Namespaces>("values");
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<qreal>("textScale");
        const auto nan = std::numeric_limits<double>::quiet_NaN();
        using M = FakePortal::Mode;

        QTest::newRow("nothing set") << M::readAll << Namespaces{} << false << false << 1.0;
        QTest::newRow("freedesktop: reduced motion, more contrast")
            << M::readAll << Namespaces{{kAppearance, {{"reduced-motion", 1u}, {"contrast", 1u}}}} << true
            << true << 1.0;
        QTest::newRow("freedesktop: no preference")
            << M::readAll << Namespaces{{kAppearance, {{"reduced-motion", 0u}, {"contrast", 0u}}}} << false
            << false << 1.0;
        // The GNOME key is worded the other way round: enable-animations false means reduced
        // motion true.
        QTest::newRow("GNOME: animations off, high contrast, larger text")
            << M::readAll
            << Namespaces{{kGnome, {{"enable-animations", false}, {"text-scaling-factor", 1.25}}},
                          {kGnomeA11y, {{"high-contrast", true}}}}
            << true << true << 1.25;
        QTest::newRow("GNOME: animations on, contrast beside them")
            << M::readAll << Namespaces{{kGnome, {{"enable-animations", true}, {"high-contrast", true}}}}
            << false << true << 1.0;
        // A value counts only with its expected type, with no conversion: the text "1" is not 1,
        // and a boolean is no contrast level. Every setting here keeps its default.
        QTest::newRow("values of the wrong type are ignored")
            << M::readAll
            << Namespaces{{kAppearance, {{"reduced-motion", "1"}, {"contrast", true}}},
                          {kGnome, {{"enable-animations", "false"}, {"text-scaling-factor", "2"}}},
                          {kGnomeA11y, {{"high-contrast", 1}}}}
            << false << false << 1.0;
        // Text scale is held between 0.5 and 3.0, so 7.0 becomes 3.0 and 0.1 becomes 0.5. Values
        // that make no sense as a scale, NaN and -2.0 below, give 1.0 and are not pulled to the
        // nearest limit.
        QTest::newRow("huge text scale is held to the largest")
            << M::readAll << Namespaces{{kGnome, {{"text-scaling-factor", 7.0}}}} << false << false << 3.0;
        QTest::newRow("tiny text scale is held to the smallest")
            << M::readAll << Namespaces{{kGnome, {{"text-scaling-factor", 0.1}}}} << false << false << 0.5;
        QTest::newRow("text scale that is not a number")
            << M::readAll << Namespaces{{kGnome, {{"text-scaling-factor", nan}}}} << false << false << 1.0;
        QTest::newRow("negative text scale")
            << M::readAll << Namespaces{{kGnome, {{"text-scaling-factor", -2.0}}}} << false << false << 1.0;
        // Without ReadAll the client has to fall back to Read for single keys and unwrap the extra
        // variant; the result must not differ from the one-call way.
        QTest::newRow("old portal: one key at a time")
            << M::readOnly
            << Namespaces{{kGnome, {{"enable-animations", false}, {"text-scaling-factor", 1.5}}},
                          {kAppearance, {{"contrast", 1u}}}}
            << true << true << 1.5;
        QTest::newRow("a reply of the wrong shape keeps the defaults")
            << M::malformed << Namespaces{{kGnome, {{"enable-animations", false}}}} << false << false << 1.0;
    }
    void readsTheDesktopsSettingsAtStart() {
        QFETCH(FakePortal::Mode, mode);
        QFETCH(Namespaces, values);
        QFETCH(bool, reducedMotion);
        QFETCH(bool, highContrast);
        QFETCH(qreal, textScale);
        m_portal->mode = mode;
        m_portal->values = values;
        startPortal();

        SystemAccessibility system;
        awaitFirstReading(system);
        QCOMPARE(system.settings().reducedMotion, reducedMotion);
        QCOMPARE(system.settings().highContrast, highContrast);
        QCOMPARE(system.settings().textScale, textScale);

        ArenaPreferences preferences;
        // Bound after the reading is over, so bind itself has to hand over the settings already
        // known. The next test binds first and covers the other order.
        system.bind(preferences);
        QCOMPARE(preferences.systemReducedMotion(), reducedMotion);
        QCOMPARE(preferences.animationsEnabled(), !reducedMotion);
        QCOMPARE(preferences.useHighContrast(), highContrast);
        QCOMPARE(preferences.textScale(), textScale);
    }

    void preferencesFollowChangesWhileRunning() {
        m_portal->values = {{kGnome, {{"enable-animations", true}, {"text-scaling-factor", 1.0}}}};
        startPortal();
        SystemAccessibility system;
        ArenaPreferences preferences;
        system.bind(preferences);
        awaitFirstReading(system);
        QVERIFY(preferences.animationsEnabled());
        // The spy is set up after the first reading, so signals from start-up are not part of the
        // counts below.
        QSignalSpy changes(&preferences, &ArenaPreferences::changed);

        // Each change is awaited before the next is sent, so the three cannot merge and the count
        // of 3 is exact.
        m_portal->announce(kGnome, "enable-animations", false);
        QTRY_VERIFY(!preferences.animationsEnabled());
        m_portal->announce(kGnomeA11y, "high-contrast", true);
        QTRY_VERIFY(preferences.useHighContrast());
        m_portal->announce(kGnome, "text-scaling-factor", 1.5);
        QTRY_COMPARE(preferences.textScale(), 1.5);
        QCOMPARE(changes.count(), 3);

        // A key that means nothing to the window changes nothing; a text scale of the wrong type falls back
        // to
        // 1. The change after them shows that both have been delivered.
        m_portal->announce(kAppearance, "color-scheme", 1u);
        m_portal->announce(kGnome, "text-scaling-factor", "big");
        // Messages from one sender arrive in the order sent, so once this change is visible the
        // two before it have been handled as well.
        m_portal->announce(kGnome, "enable-animations", true);
        QTRY_VERIFY(preferences.animationsEnabled());
        QCOMPARE(preferences.textScale(), 1.0);
        QVERIFY(preferences.useHighContrast());
        // Three earlier changes, plus the text scale going from 1.5 to 1.0 and animations coming
        // back on, make five; the colour scheme adds none.
        QCOMPARE(changes.count(), 5);
    }

    void withoutAPortalTheDefaultsStay() {
        ArenaPreferences preferences;
        // Values other than the defaults are set first, so the checks below prove that bind writes
        // the defaults over them and does not just leave a fresh object alone.
        preferences.setSystemReducedMotion(true);
        preferences.setTextScale(2);
        SystemAccessibility system;
        system.bind(preferences);
        awaitFirstReading(system);
        QCOMPARE(system.settings(), SystemAccessibilitySettings{});
        QVERIFY(preferences.animationsEnabled());
        QVERIFY(!preferences.useHighContrast());
        QCOMPARE(preferences.textScale(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestSystemAccessibility)
#include "test_system_accessibility.moc"
