/*
 * Ties a notifications model to its session: setting one builds the API client, clearing it drops
 * the client, and requests without a session throw.
 */
#include "notification_screen.h"

#include <stdexcept>

namespace velmarisa {

void NotificationScreen::setSession(SessionContext* session) {
    m_session = session;
    m_api = session ? std::make_shared<NotificationApi>(session->config(), session->http()) : nullptr;
    Q_EMIT sessionChanged();
}

void NotificationScreen::start() {
    // componentComplete() and a direct call can both arrive here; the flag keeps begin() to one
    // run.
    if (m_started)
        return;
    m_started = true;
    begin();
}

std::shared_ptr<NotificationApi> NotificationScreen::api() const {
    if (!m_api)
        throw std::runtime_error("the notifications screen has no session");
    return m_api;
}

QCoro::Task<QString> NotificationScreen::accessToken() const {
    if (!m_session)
        throw std::runtime_error("the notifications screen has no session");
    // The session outlives its screens; the provider is reached before the first suspension.
    co_return co_await m_session->tokens().validAccessToken();
}

} // namespace velmarisa
