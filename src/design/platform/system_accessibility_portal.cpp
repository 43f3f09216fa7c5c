// The desktop portal's settings (org.freedesktop.portal.Settings) on the session bus: what the desktop asks
// of every application, read once at start and followed through the SettingChanged signal.
#include "system_accessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace velmarisa {

namespace {

constexpr auto kService = "org.freedesktop.portal.Desktop";
constexpr auto kPath = "/org/freedesktop/portal/desktop";
constexpr auto kInterface = "org.freedesktop.portal.Settings";

constexpr auto kAppearance = "org.freedesktop.appearance";
constexpr auto kGnomeInterface = "org.gnome.desktop.interface";
constexpr auto kGnomeA11y = "org.gnome.desktop.a11y.interface";

struct Key {
    const char* nameSpace;
    const char* name;
};

// Every setting that counts. GNOME keeps high contrast among its accessibility keys; some desktops put it
// beside the other interface keys, so both are read.
constexpr std::array<Key, 6> kKeys{{
    {kAppearance, "reduced-motion"},
    {kAppearance, "contrast"},
    {kGnomeInterface, "enable-animations"},
    {kGnomeInterface, "high-contrast"},
    {kGnomeInterface, "text-scaling-factor"},
    {kGnomeA11y, "high-contrast"},
}};

// Builds the lookup key for m_values and m_changedEarly. The line break keeps pairs apart that
// plain joining would merge, such as "a.b" with "c" and "a." with "bc".
QString keyId(const QString& nameSpace, const QString& name) {
    return nameSpace + QLatin1Char('\n') + name;
}

QString keyId(const Key& key) {
    return keyId(QLatin1String(key.nameSpace), QLatin1String(key.name));
}

// ReadAll answers with whole namespaces and the signal is not limited to certain settings, so this
// test keeps the stored values to the listed keys.
bool isWanted(const QString& id) {
    return std::any_of(kKeys.begin(), kKeys.end(), [&](const Key& key) { return keyId(key) == id; });
}

// Older portals answer Read with the value wrapped in one more variant.
QVariant unwrap(QVariant value) {
    // The loop ends at the first value that is not a wrapper. The limit of 4 bounds the work on a
    // deeply nested answer; whatever is still wrapped after that has a type the read functions
    // below reject.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<bool> readBool(const QVariant& value) {
    // The exact type is required because toBool() would also convert numbers and texts. An empty
    // result means "no usable answer", which report() must be able to tell from false.
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> readInteger(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        // A value above the signed maximum would turn negative in the cast, so it counts as
        // unreadable.
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max())
                   ? std::nullopt
                   : std::optional<qint64>(qint64(value.toULongLong()));
    default:
        return std::nullopt;
    }
}

std::optional<double> readNumber(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<double>())
        return value.toDouble();
    // A scale sent as a whole number is accepted too: integer 2 becomes 2.0.
    if (const auto integer = readInteger(value))
        return double(*integer);
    return std::nullopt;
}

// Child of the SystemAccessibility it reports to, and deleted along with it. Signals and replies
// both fill m_values, and report() rebuilds the complete settings from that table, so the order in
// which keys arrive does not matter to it.
class PortalSettings : public QObject {
    Q_OBJECT

public:
    explicit PortalSettings(SystemAccessibility* owner)
        : QObject(owner), m_owner(owner), m_bus(QDBusConnection::sessionBus()) {
        if (!m_bus.isConnected()) {
            // Without a session bus no reply will come, so the first reading ends here. This runs
            // inside the owner's constructor, before outside code can connect to settled(); such
            // code has to ask isSettled().
            m_owner->settle();
            return;
        }
        // Subscribing before the first read leaves no gap between the two in which a change could
        // be missed.
        m_bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                      QStringLiteral("SettingChanged"), this,
                      SLOT(onSettingChanged(QString, QString, QDBusVariant)));
        readAll();
    }

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& name, const QDBusVariant& value) {
        const QString id = keyId(nameSpace, name);
        if (!isWanted(id))
            return;
        // A change that overtakes the first reading is newer than what that reading will bring.
        m_changedEarly.insert(id);
        m_values.insert(id, unwrap(value.variant()));
        report();
    }

private:
    void readAll() {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                           QLatin1String(kInterface), QStringLiteral("ReadAll"));
        call << QStringList{QLatin1String(kAppearance), QLatin1String(kGnomeInterface),
                            QLatin1String(kGnomeA11y)};
        // The call does not block. The watcher belongs to this object in case no reply comes
        // before destruction, and after a reply it is removed with deleteLater() because it is
        // still emitting its signal at that moment.
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusMessage reply = done->reply();
            if (reply.type() == QDBusMessage::ReplyMessage) {
                // Values are reported before settling, so whoever reacts to settled() already
                // finds the first reading in settings().
                takeReadAll(reply);
                m_owner->settle();
            } else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                // Nothing is settled on this path yet; the last of the single reads does that.
                readEach();
            } else {
                // No portal, or one that refuses: the defaults stay.
                m_owner->settle();
            }
        });
    }

    void takeReadAll(const QDBusMessage& reply) {
        // The reading below relies on a map from namespace to a map of names and values. A reply
        // of another shape is dropped, and the caller settles all the same.
        if (reply.signature() != QLatin1String("a{sa{sv}}"))
            return;
        const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
        argument.beginMap();
        while (!argument.atEnd()) {
            QString nameSpace;
            QVariantMap values;
            argument.beginMapEntry();
            argument >> nameSpace >> values;
            argument.endMapEntry();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                take(keyId(nameSpace, it.key()), it.value());
        }
        argument.endMap();
        report();
    }

    // Portals without ReadAll answer one key at a time.
    void readEach() {
        // Replies may come in any order. Each one lowers the count, failed or not, so report() and
        // settle() run once here, after the sixth.
        m_pendingReads = int(kKeys.size());
        for (const Key& key : kKeys) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                               QLatin1String(kInterface), QStringLiteral("Read"));
            call << QLatin1String(key.nameSpace) << QLatin1String(key.name);
            auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
            const QString id = keyId(key);
            connect(watcher, &QDBusPendingCallWatcher::finished, this,
                    [this, id](QDBusPendingCallWatcher* done) {
                        done->deleteLater();
                        const QDBusMessage reply = done->reply();
                        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
                            take(id, reply.arguments().constFirst());
                        if (--m_pendingReads == 0) {
                            report();
                            m_owner->settle();
                        }
                    });
        }
    }

    void take(const QString& id, const QVariant& value) {
        // If a signal set contrast to 1 while the read was under way and the reply still carries
        // 0, the 1 stays.
        if (isWanted(id) && !m_changedEarly.contains(id))
            m_values.insert(id, unwrap(value));
    }

    [[nodiscard]] QVariant value(const char* nameSpace, const char* name) const {
        // A key that never arrived gives an invalid QVariant, which the read functions turn into
        // an empty result.
        return m_values.value(keyId(QLatin1String(nameSpace), QLatin1String(name)));
    }

    // Each source that asks for less motion or more contrast is heard; a value of the wrong type is ignored.
    void report() {
        SystemAccessibilitySettings settings;
        // An empty optional equals neither true nor false, so a missing enable-animations does not
        // switch motion off. With reduced-motion at 0 and enable-animations at false, the result
        // is true, since one source is enough.
        settings.reducedMotion = readInteger(value(kAppearance, "reduced-motion")) == 1 ||
                                 readBool(value(kGnomeInterface, "enable-animations")) == false;
        settings.highContrast = readInteger(value(kAppearance, "contrast")) == 1 ||
                                readBool(value(kGnomeInterface, "high-contrast")) == true ||
                                readBool(value(kGnomeA11y, "high-contrast")) == true;
        // Only a missing or non-numeric value is replaced here; the owner's report() handles the
        // range.
        settings.textScale = readNumber(value(kGnomeInterface, "text-scaling-factor")).value_or(1.0);
        m_owner->report(settings);
    }

    SystemAccessibility* m_owner;
    QDBusConnection m_bus;
    QHash<QString, QVariant> m_values;
    // Ids stay in here once a signal has named them, so no later reply can replace those values.
    QSet<QString> m_changedEarly;
    int m_pendingReads = 0;
};

} // namespace

void SystemAccessibility::watchPlatform() {
    // The new object is owned through its parent, so no pointer is kept.
    new PortalSettings(this);
}

} // namespace velmarisa

#include "system_accessibility_portal.moc"
