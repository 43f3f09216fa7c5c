/*
 * Holds two switches locally and sends them, or an account deletion request, to the service.
 * Saving and deletion have separate busy flags, so one can run during the other. Each starts a
 * detached coroutine that takes its data up front, gets a token, sends one request and ends with a
 * notice and a lowered flag, unless the object is gone by then. Without a session the outcome is
 * the same as for a failed request.
 */
#include "k4_settings_screen_state.h"

#include "async/detached.h"
#include "features/profile/product_repository.h"
#include "network/request_id.h"

#include <stdexcept>

namespace velmarisa {

namespace {

constexpr int kNoticeMs = 4000;

// QVariant::toBool() alone would also accept 1 or the string "true", so the type is checked first;
// a missing key gives false as well.
bool exactlyTrue(const QVariantMap& settings, const char* key) {
    const QVariant value = settings.value(QLatin1String(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

K4SettingsScreenState::K4SettingsScreenState(QObject* parent) : QObject(parent) {
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

K4SettingsScreenState::~K4SettingsScreenState() = default;

void K4SettingsScreenState::setSession(SessionContext* session) {
    m_session = session;
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
    // The key is made with the first session and kept when a session is set again, because a new
    // one would make a repeat look like another request.
    if (session && m_deletionKey.isEmpty())
        m_deletionKey = QStringLiteral("delete-") + QString::number(uniqueTimestampMicros(session->clock()));
}

void K4SettingsScreenState::setSettings(const QVariantMap& settings) {
    m_settings = settings;
    m_reducedMotion = exactlyTrue(settings, "reducedMotion");
    m_highContrast = exactlyTrue(settings, "highContrast");
    Q_EMIT changed();
}

void K4SettingsScreenState::setReducedMotion(bool on) {
    if (on == m_reducedMotion)
        return;
    m_reducedMotion = on;
    Q_EMIT changed();
}

void K4SettingsScreenState::setHighContrast(bool on) {
    if (on == m_highContrast)
        return;
    m_highContrast = on;
    Q_EMIT changed();
}

void K4SettingsScreenState::save() {
    if (m_saving)
        return;
    m_saving = true;
    Q_EMIT changed();
    // The switch values are copied here, so moving a switch during the request changes neither the
    // body sent nor what is applied after it.
    detached(runSave(m_reducedMotion, m_highContrast));
}

QCoro::Task<> K4SettingsScreenState::runSave(bool reducedMotion, bool highContrast) {
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    QJsonObject body;
    // Locale and text scale go out with the same values on every save, whatever setSettings()
    // received.
    body.insert(QStringLiteral("locale"), QStringLiteral("ru"));
    body.insert(QStringLiteral("reducedMotion"), reducedMotion);
    body.insert(QStringLiteral("highContrast"), highContrast);
    body.insert(QStringLiteral("textScale"), QStringLiteral("SYSTEM"));
    // The outcome leaves the try block in a local flag, because members may be touched only after
    // self has been checked below.
    bool saved = false;
    try {
        if (!products || !session)
            throw std::runtime_error("the settings screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        co_await products->settings(token, body);
        saved = true;
    } catch (...) {
        saved = false;
    }
    if (!self)
        co_return;
    if (saved) {
        showNotice(QStringLiteral("Настройки сохранены"));
        // The whole application follows at once.
        if (m_preferences)
            m_preferences->apply(body);
    } else {
        showNotice(QStringLiteral("Не удалось сохранить настройки. Попробуйте ещё раз."));
    }
    m_saving = false;
    Q_EMIT changed();
}

void K4SettingsScreenState::requestDeletion() {
    if (m_deleting)
        return;
    m_deleting = true;
    Q_EMIT changed();
    detached(runDeletion());
}

QCoro::Task<> K4SettingsScreenState::runDeletion() {
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    // Neither success nor failure renews the key, so asking again after a lost answer sends the
    // same one.
    const QString key = m_deletionKey;
    bool accepted = false;
    try {
        if (!products || !session)
            throw std::runtime_error("the settings screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        co_await products->requestAccountDeletion(token, key);
        accepted = true;
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    showNotice(accepted ? QStringLiteral("Запрос на удаление принят")
                        : QStringLiteral("Запрос не подтверждён. Проверьте подключение и повторите."));
    m_deleting = false;
    Q_EMIT changed();
}

// Empty text clears the notice and leaves the timer alone. Other text restarts it: with the
// default 4000 ms, a notice at 0 s followed by one at 3 s clears at 7 s, not at 4 s.
void K4SettingsScreenState::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    if (!text.isEmpty())
        m_noticeTimer.start();
}

} // namespace velmarisa
