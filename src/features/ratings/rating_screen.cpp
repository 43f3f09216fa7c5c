/*
 * Gives the rating screens their shared session, repositories and one-time start. setSession()
 * builds both repositories from the session's configuration and HTTP client, or drops them for a
 * null session. Until a session is set, the accessors throw instead of returning null.
 */
#include "rating_screen.h"

#include "features/profile/product_repository.h"

#include <stdexcept>

namespace velmarisa {

void RatingScreen::setSession(SessionContext* session) {
    m_session = session;
    m_api = session ? std::make_shared<RatingApi>(session->config(), session->http()) : nullptr;
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
    Q_EMIT sessionChanged();
}

void RatingScreen::start() {
    if (m_started)
        return;
    // Set before begin(), so a nested start() cannot begin twice.
    m_started = true;
    begin();
}

std::shared_ptr<RatingApi> RatingScreen::api() const {
    if (!m_api)
        throw std::runtime_error("the ratings screen has no session");
    return m_api;
}

std::shared_ptr<ProductRepository> RatingScreen::products() const {
    if (!m_products)
        throw std::runtime_error("the ratings screen has no session");
    return m_products;
}

QCoro::Task<QString> RatingScreen::accessToken() const {
    // Inside a coroutine this exception is kept in the task and surfaces when the caller awaits
    // it.
    if (!m_session)
        throw std::runtime_error("the ratings screen has no session");
    // The session outlives its screens; the provider is reached before the first suspension.
    co_return co_await m_session->tokens().validAccessToken();
}

} // namespace velmarisa
