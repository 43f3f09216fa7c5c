/*
 * Decides from the address, the token and the session whether to clear, keep or fetch a picture,
 * and publishes the outcome as a status with its bytes. The setters store their value and call
 * update, which starts a fetch once all three are there, so they may come in any order.
 * m_generation numbers the decisions: a reply that carries an older number is dropped.
 */
#include "game_picture_loader.h"

#include "async/detached.h"
#include "network/api_client.h"

#include <QPointer>

namespace velmarisa {

namespace {
constexpr std::chrono::seconds kPictureTimeout{20};
}

GamePictureLoader::GamePictureLoader(QObject* parent) : QObject(parent) {}

GamePictureLoader::~GamePictureLoader() = default;

void GamePictureLoader::setSession(SessionContext* session) {
    m_session = session;
    m_client = session ? std::make_shared<ApiClient>(session->config(), session->http()) : nullptr;
    Q_EMIT configured();
    update();
}

void GamePictureLoader::setUrl(const QUrl& url) {
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT configured();
    update();
}

void GamePictureLoader::setToken(const QString& token) {
    if (token == m_token)
        return;
    m_token = token;
    Q_EMIT configured();
    update();
}

void GamePictureLoader::markUndecodable() {
    // m_loadedUrl keeps the address, so a picture that failed to decode is not fetched again by a
    // later token or session.
    if (m_status != Status::Ready)
        return;
    m_status = Status::Failed;
    m_data.clear();
    Q_EMIT changed();
}

void GamePictureLoader::update() {
    if (m_url.isEmpty()) {
        // A reply still on its way becomes stale here and cannot refill the cleared bytes.
        ++m_generation;
        m_loadedUrl = QUrl();
        m_data.clear();
        if (std::exchange(m_status, Status::Idle) != Status::Idle)
            Q_EMIT changed();
        return;
    }
    // A fresher token for the same picture needs no new fetch.
    if (m_url == m_loadedUrl && m_status != Status::Idle)
        return;
    if (m_token.isEmpty() || !m_client)
        return;
    m_loadedUrl = m_url;
    m_data.clear();
    m_status = Status::Loading;
    Q_EMIT changed();
    fetch(++m_generation);
}

void GamePictureLoader::fetch(int generation) {
    // The values go in as parameters because a coroutine copies those into its frame, while
    // captures would die with this temporary lambda at the first suspension.
    detached([](QPointer<GamePictureLoader> self, std::shared_ptr<ApiClient> client, QUrl url, QString token,
                int generation) -> QCoro::Task<> {
        QByteArray body;
        bool ok = false;
        try {
            ApiRequest request;
            request.url = std::move(url);
            request.accessToken = std::move(token);
            request.timeout = kPictureTimeout;
            const HttpResponse response = co_await client->send(std::move(request));
            body = co_await response.body();
            ok = response.status() >= 200 && response.status() < 300 && !body.isEmpty();
        } catch (...) {
            ok = false;
        }
        // The pointer is tested first: the loader may have been destroyed during the await, and
        // m_generation can be read only from a living one.
        if (!self || generation != self->m_generation)
            co_return;
        self->m_status = ok ? Status::Ready : Status::Failed;
        self->m_data = ok ? body : QByteArray();
        Q_EMIT self->changed();
    }(this, m_client, m_url, m_token, generation));
}

} // namespace velmarisa
