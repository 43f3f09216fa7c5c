/*
 * Wires up the guest's part of the application and loads the public catalogue. setSession builds
 * the two API clients, the guest session, its context and the result loader; it has to come before
 * load, which does nothing without the tournament API. runLoad collects rows aside and publishes
 * them only if its load is still the latest one.
 */
#include "guest_journey_state.h"

#include "guest_api.h"
#include "guest_date.h"

#include "async/detached.h"
#include "features/tournaments/tournament_api.h"
#include "features/tournaments/tournament_detail_content.h"
#include "json/readers.h"

#include <stdexcept>

namespace velmarisa {

GuestJourneyState::GuestJourneyState(QObject* parent) : QObject(parent) {}

GuestJourneyState::~GuestJourneyState() = default;

void GuestJourneyState::setSession(SessionContext* session) {
    // A null context is ignored and does not use up the configuration: a real one given later
    // still takes effect.
    if (m_session || !session)
        return;
    m_session = session;
    m_tournamentApi = std::make_shared<TournamentApi>(session->config(), session->http());
    m_guestApi = std::make_shared<GuestApi>(session->config(), session->http());
    m_controller = std::make_unique<GuestSessionController>(m_guestApi, session->storage(), session->clock());
    // The context takes the controller by reference, so the controller is made first; the order of
    // the fields in the class also destroys the context before it.
    m_guestSession = std::make_unique<SessionContext>(session->config(), session->http(), *m_controller,
                                                      session->storage(), session->clock());
    // The game asks for its result with the guest's token, for the tournament the guest is in.
    m_resultLoader = std::make_unique<GameResultLoader>(
        [controller = QPointer(m_controller.get()), api = m_guestApi](QString token) {
            // The loader may be called after the controller is gone or before a guest session was
            // accepted; both end as an expired session.
            if (!controller || !controller->tournamentId())
                throw std::logic_error("GUEST_SESSION_EXPIRED");
            return api->result(*controller->tournamentId(), std::move(token));
        });
    Q_EMIT configured();
}

void GuestJourneyState::load() {
    if (!m_tournamentApi)
        return;
    // Each load takes a new number. If load 1 is still waiting when load 2 starts, its answer
    // finds 1 against 2 and is dropped.
    detached(runLoad(++m_generation));
}

QCoro::Task<> GuestJourneyState::runLoad(int generation) {
    QPointer self(this);
    const auto api = m_tournamentApi;
    m_state = State::Loading;
    Q_EMIT changed();
    QList<GuestTournamentRow> rows;
    bool failed = false;
    try {
        const QJsonObject page = co_await api->publicCatalog();
        const QJsonValue tournaments = page.value(QLatin1String("tournaments"));
        // An empty array is a valid catalogue and ends as Loaded with no rows; a missing or
        // differently typed value ends as Failed.
        if (!tournaments.isArray())
            throw std::runtime_error("the catalogue has no tournaments");
        for (const QJsonObject& tournament : json::maps(tournaments)) {
            const QJsonValue id = tournament.value(QLatin1String("tournamentId"));
            if (!id.isString() || id.toString().isEmpty())
                continue; // a card without an id could not be entered
            rows.append({id.toString(), tournamentTitle(tournament),
                         guestDate(tournament.value(QLatin1String("startAt")))});
        }
    } catch (...) {
        failed = true;
    }
    if (!self || generation != m_generation)
        co_return;
    // After a failed reload the rows of the last successful load stay in the model; only the state
    // changes.
    if (!failed)
        m_rows.update(rows);
    m_state = failed ? State::Failed : State::Loaded;
    Q_EMIT changed();
}

} // namespace velmarisa
