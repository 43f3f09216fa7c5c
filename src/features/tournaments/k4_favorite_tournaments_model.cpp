/*
 * Builds the favourites list by filtering one catalogue page with the ids of the shared favourite
 * marks. The constructor with dependencies and setSession() both wire the model through attach().
 * reload() then runs load() detached: it re-reads the marks, gets a token, fetches the page and
 * hands the matching records to the card list. A toggle of the marks starts the same reload,
 * whichever holder of the marks made it.
 */
#include "k4_favorite_tournaments_model.h"

#include "async/detached.h"
#include "json/readers.h"

#include <QJsonArray>

namespace velmarisa {

K4FavoriteTournamentsModel::K4FavoriteTournamentsModel(AccessTokenProvider& tokens,
                                                       std::shared_ptr<TournamentApi> api,
                                                       const std::shared_ptr<SecureStorage>& storage,
                                                       QObject* parent)
    : QObject(parent) {
    attach(&tokens, std::move(api), storage);
}

void K4FavoriteTournamentsModel::setSession(SessionContext* session) {
    // The first session stays. Another attach() would connect to toggled once more, and with the
    // same storage each toggle would then reload twice.
    if (m_session || !session)
        return;
    m_session = session;
    attach(&session->tokens(), std::make_shared<TournamentApi>(session->config(), session->http()),
           session->storage());
    Q_EMIT sessionChanged();
    reload();
}

void K4FavoriteTournamentsModel::attach(AccessTokenProvider* tokens, std::shared_ptr<TournamentApi> api,
                                        const std::shared_ptr<SecureStorage>& storage) {
    m_tokens = tokens;
    m_api = std::move(api);
    m_favorites = K4Favorites::shared(storage);
    // Un-marking a tournament here takes it off the list.
    connect(m_favorites.get(), &K4Favorites::toggled, this, [this] { reload(); });
}

void K4FavoriteTournamentsModel::reload() {
    if (!m_api)
        return;
    detached([](QPointer<K4FavoriteTournamentsModel> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->load();
        } catch (...) {
            // The loading state stays.
        }
    }(this));
}

QCoro::Task<> K4FavoriteTournamentsModel::load() {
    QPointer self(this);
    // A storage failure throws here and ends the load before the catalogue is requested.
    co_await m_favorites->reloadNow();
    if (!self)
        co_return;
    const QString token = co_await m_tokens->validAccessToken();
    if (!self)
        co_return;
    std::shared_ptr<TournamentApi> api = m_api;
    const QJsonObject page = co_await api->catalog(token);
    if (!self)
        co_return;
    // The ids are read after the page has arrived, so a toggle completed during the request
    // already counts.
    const QStringList ids = m_favorites->ids();
    QList<QJsonObject> favourites;
    for (const QJsonValue value : page.value("tournaments").toArray()) {
        const QJsonObject record = value.toObject();
        if (ids.contains(json::textForm(record.value("tournamentId"))))
            favourites.append(record);
    }
    m_cards->replace(favourites, {});
    // m_loaded never goes back to false, so changed() is emitted once; later loads alter just the
    // cards.
    if (!m_loaded) {
        m_loaded = true;
        Q_EMIT changed();
    }
}

} // namespace velmarisa
