#pragma once

#include "config/app_config.h"
#include "network/access_token_provider.h"
#include "network/qa_http_client.h"
#include "realtime/realtime_manager.h"
#include "storage/secure_storage.h"
#include "time/clock.h"

#include <QObject>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

// Everything a screen model works with, made once at start-up and handed to every screen: the configuration,
// the application's one HTTP client, the source of access tokens, secure storage, the clock, and the
// realtime connections. It owns none of the token source's lifetime: the source outlives the context.
class SessionContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the start-up sequence")
    /// The start-up configuration.
    Q_PROPERTY(velmarisa::AppConfig config READ config CONSTANT)

public:
    SessionContext(AppConfig config, std::shared_ptr<QaHttpClient> http, AccessTokenProvider& tokens,
                   std::shared_ptr<SecureStorage> storage, const Clock& clock = SystemClock::instance(),
                   QObject* parent = nullptr);
    ~SessionContext() override;

    [[nodiscard]] const AppConfig& config() const { return m_config; }
    // Shared by every API object: one connection pool for the whole application.
    [[nodiscard]] const std::shared_ptr<QaHttpClient>& http() const { return m_http; }
    [[nodiscard]] AccessTokenProvider& tokens() const { return *m_tokens; }
    [[nodiscard]] const std::shared_ptr<SecureStorage>& storage() const { return m_storage; }
    [[nodiscard]] const Clock& clock() const { return *m_clock; }

    // The realtime connection of one screen, to the configured address with this session's tokens; the
    // screen starts and stops it.
    [[nodiscard]] std::unique_ptr<RealtimeManager> openRealtime(const QString& ownerKey,
                                                                RealtimeManagerSettings settings = {}) const;

private:
    AppConfig m_config;
    std::shared_ptr<QaHttpClient> m_http;
    AccessTokenProvider* m_tokens;
    std::shared_ptr<SecureStorage> m_storage;
    const Clock* m_clock;
};

} // namespace velmarisa
