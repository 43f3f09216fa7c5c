#pragma once

#include "guest_session_controller.h"
#include "guest_tournament_rows.h"

#include "features/gameplay/game_result_loader.h"
#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlparserstatus.h>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

class GuestApi;
class TournamentApi;

// "Игра без профиля": the public tournaments a guest may enter. Owns, for as long as the journey is open,
// the guest session that its enrolment, lobby and game share, and the session context they work in, whose
// token source is the guest's.
class GuestJourneyState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The application's context: configuration, HTTP client, secure storage and clock (not its tokens).
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// Loading, Failed or Loaded.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The public tournaments in the catalogue's order (tournamentId, title, date).
    Q_PROPERTY(QAbstractListModel* tournaments READ tournaments CONSTANT)
    /// Loaded without any tournament.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    /// The guest's session context, for the lobby and the game.
    Q_PROPERTY(velmarisa::SessionContext* guestSession READ guestSession NOTIFY configured)
    /// The guest session shared by the enrolment, the lobby and the game.
    Q_PROPERTY(velmarisa::GuestSessionController* controller READ controller NOTIFY configured)
    /// Reads the guest's result for the game screen.
    Q_PROPERTY(velmarisa::GameResultLoader* resultLoader READ resultLoader NOTIFY configured)

public:
    enum class State { Loading, Failed, Loaded };
    Q_ENUM(State)

    explicit GuestJourneyState(QObject* parent = nullptr);
    ~GuestJourneyState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    // Once: the journey's API objects and guest session are made from the first context given.
    void setSession(SessionContext* session);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] GuestTournamentRows* tournaments() { return &m_rows; }
    [[nodiscard]] bool empty() const { return m_state == State::Loaded && m_rows.rowCount() == 0; }
    [[nodiscard]] SessionContext* guestSession() const { return m_guestSession.get(); }
    [[nodiscard]] GuestSessionController* controller() const { return m_controller.get(); }
    [[nodiscard]] GameResultLoader* resultLoader() const { return m_resultLoader.get(); }

    void classBegin() override {}
    void componentComplete() override { load(); }

    // Loads the public catalogue ("Повторить" too); a later load makes earlier answers stale.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void configured();
    void changed();

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);

    QPointer<SessionContext> m_session;
    std::shared_ptr<TournamentApi> m_tournamentApi;
    std::shared_ptr<GuestApi> m_guestApi;
    std::unique_ptr<GuestSessionController> m_controller;
    std::unique_ptr<SessionContext> m_guestSession;
    std::unique_ptr<GameResultLoader> m_resultLoader;
    State m_state = State::Loading;
    GuestTournamentRows m_rows;
    int m_generation = 0;
};

} // namespace velmarisa
