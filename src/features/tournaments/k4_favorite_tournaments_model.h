#pragma once

#include "k4_favorites.h"
#include "network/access_token_provider.h"
#include "session/session_context.h"
#include "tournament_api.h"
#include "tournament_card_list.h"

#include <QObject>
#include <QPointer>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

// The favourites screen: the favourite tournaments found on the first catalogue page, in its order.
// A reload changes the cards one by one, so the cards that stay keep their delegates (and focus).
// A failed load leaves the loading state on screen.
class K4FavoriteTournamentsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in session; setting it (from QML) wires the client and the storage and loads.
    Q_PROPERTY(
        velmarisa::SessionContext* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED)
    /// True once a load has succeeded.
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    /// The favourite tournaments' cards (roles tournamentId, title, trophy and the catalogue's others).
    Q_PROPERTY(velmarisa::TournamentCardList* tournaments READ tournaments CONSTANT)
    /// The favourite marks of this screen's hearts.
    Q_PROPERTY(velmarisa::K4Favorites* favorites READ favorites NOTIFY sessionChanged)

public:
    explicit K4FavoriteTournamentsModel(QObject* parent = nullptr) : QObject(parent) {}
    K4FavoriteTournamentsModel(AccessTokenProvider& tokens, std::shared_ptr<TournamentApi> api,
                               const std::shared_ptr<SecureStorage>& storage, QObject* parent = nullptr);

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] TournamentCardList* tournaments() const { return m_cards; }
    [[nodiscard]] K4Favorites* favorites() const { return m_favorites.get(); }

    Q_INVOKABLE void reload();
    [[nodiscard]] QCoro::Task<> load();

Q_SIGNALS:
    void sessionChanged();
    void changed();

private:
    void attach(AccessTokenProvider* tokens, std::shared_ptr<TournamentApi> api,
                const std::shared_ptr<SecureStorage>& storage);

    QPointer<SessionContext> m_session;
    AccessTokenProvider* m_tokens = nullptr;
    std::shared_ptr<TournamentApi> m_api;
    std::shared_ptr<K4Favorites> m_favorites;
    bool m_loaded = false;
    TournamentCardList* m_cards = new TournamentCardList(this);
};

} // namespace velmarisa
