/*
 * Holds the start-up services and builds realtime connections from them. The constructor moves in
 * the configuration and shared services; openRealtime then combines the stored token source and
 * socket address with the caller's key and settings.
 */
#include "session_context.h"

namespace velmarisa {

// The clock is kept by address, like the token source, so it too must outlive the context.
SessionContext::SessionContext(AppConfig config, std::shared_ptr<QaHttpClient> http,
                               AccessTokenProvider& tokens, std::shared_ptr<SecureStorage> storage,
                               const Clock& clock, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_http(std::move(http)), m_tokens(&tokens),
      m_storage(std::move(storage)), m_clock(&clock) {}

SessionContext::~SessionContext() = default;

std::unique_ptr<RealtimeManager> SessionContext::openRealtime(const QString& ownerKey,
                                                              RealtimeManagerSettings settings) const {
    // Each connection keeps its own cursors: a screen opened again starts from the service's snapshot.
    return std::make_unique<RealtimeManager>(ownerKey, std::make_shared<MemoryRealtimeCursorStore>(),
                                             *m_tokens, m_config.webSocketUrl(), std::move(settings));
}

} // namespace velmarisa
