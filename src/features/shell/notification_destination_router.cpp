/*
 * Opens the page a notification points to and reports back with a string: a message to show when
 * nothing opened, or an empty one after the page was closed. open() chooses the way: no
 * destination ends at once, a tournament result goes through openResult() and its history lookup,
 * and the other kinds take their route from pageOf(). Both ways end in show(), which suspends
 * until the navigator returns to its earlier depth, so the caller's task lasts as long as the page
 * is open.
 */
#include "notification_destination_router.h"

#include "async/settlement.h"
#include "features/ratings/rating_api.h"
#include "json/readers.h"

#include <QCoro/QCoroSignal>

#include <stdexcept>

namespace velmarisa {

namespace {

const QString kNothingToOpen = QStringLiteral("Вся информация об этом событии — в уведомлении.");

QVariantMap withSession(SessionContext* session, QVariantMap arguments = {}) {
    // Stored as a plain QObject pointer, so readers of the map must ask for that type; an existing
    // "session" entry would be replaced.
    arguments.insert(QStringLiteral("session"), QVariant::fromValue<QObject*>(session));
    return arguments;
}

// The route and arguments of a destination that needs no lookup.
std::pair<QString, QVariantMap> pageOf(const NotificationDestination& destination, SessionContext* session) {
    using Kind = NotificationDestination::Kind;
    switch (destination.kind) {
    case Kind::Tournament:
        return {QStringLiteral("tournamentDetail"),
                withSession(session, {{QStringLiteral("tournamentId"), destination.id}})};
    case Kind::Season:
        return {QStringLiteral("seasonCatalog"),
                withSession(session, {{QStringLiteral("destinationSeasonId"), destination.id}})};
    case Kind::Rating:
        return {QStringLiteral("ratingHub"), withSession(session)};
    case Kind::Awards:
        return {QStringLiteral("awards"), withSession(session)};
    case Kind::Security:
        return {QStringLiteral("security"), withSession(session)};
    default:
        // Leaves the route empty, and show() hands it to the navigator as it is.
        return {};
    }
}

QVariantMap historyDetailArguments(SessionContext* session, const QString& resultRevisionId) {
    return withSession(session, {{QStringLiteral("resultRevisionId"), resultRevisionId}});
}

} // namespace

NotificationDestinationRouter::NotificationDestinationRouter(QObject* parent)
    : NotificationDestinations(parent) {}

NotificationDestinationRouter::~NotificationDestinationRouter() = default;

void NotificationDestinationRouter::setSession(SessionContext* session) {
    m_session = session;
    // Rebuilt with each session, because the API is made from that session's configuration and
    // HTTP client.
    m_ratings = session ? std::make_shared<RatingApi>(session->config(), session->http()) : nullptr;
    Q_EMIT sessionChanged();
}

void NotificationDestinationRouter::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    Q_EMIT navigatorChanged();
}

QCoro::Task<QString> NotificationDestinationRouter::open(QJsonObject notification) {
    const NotificationDestination destination = notificationDestination(notification);
    switch (destination.kind) {
    case NotificationDestination::Kind::None:
        co_return kNothingToOpen;
    case NotificationDestination::Kind::TournamentResult:
        co_return co_await openResult(destination.id);
    default:
        break;
    }
    auto page = pageOf(destination, m_session);
    co_return co_await show(std::move(page.first), std::move(page.second));
}

QCoro::Task<QString> NotificationDestinationRouter::openResult(QString id) {
    QPointer self(this);
    // Surfaces as an exception from the awaited task, unlike a page that cannot be opened, which
    // gives a message.
    if (!m_session || !m_ratings)
        throw std::runtime_error("the notification router has no session");
    // The local copy keeps the API alive across the waits even if setSession() replaces m_ratings.
    const auto ratings = m_ratings;
    const QString token = co_await m_session->tokens().validAccessToken();
    if (!self)
        co_return QString();
    const QJsonArray history = co_await ratings->history(token);
    if (!self)
        co_return QString();
    // The first entry matching either id wins, and the page always receives the revision. With
    // entries r1/t1 and r2/t2, the id "t2" opens the detail of "r2".
    for (const QJsonObject& entry : json::maps(history)) {
        const QString revision = json::textOrEmpty(entry.value(QLatin1String("resultRevisionId")));
        const QString tournament = json::textOrEmpty(entry.value(QLatin1String("tournamentId")));
        if (revision != id && tournament != id)
            continue;
        // An entry without its revision has no detail page to show.
        if (revision.isEmpty())
            break;
        co_return co_await show(QStringLiteral("historyDetail"), historyDetailArguments(m_session, revision));
    }
    // Reached when no entry matched or the matching one had no revision.
    co_return co_await show(QStringLiteral("ratingHub"), withSession(m_session));
}

QCoro::Task<QString> NotificationDestinationRouter::show(QString route, QVariantMap arguments) {
    // A copy, so the wait stays with the navigator that opened the page even if setNavigator()
    // changes the member. After this line only locals are used, so the router itself may go away
    // while the page is open.
    const QPointer<Navigator> navigator = m_navigator;
    if (!navigator)
        co_return kNothingToOpen;
    // Must be read before open() adds the page.
    const int depth = navigator->depth();
    if (!navigator->open(route, arguments))
        co_return kNothingToOpen;
    // Settles once the navigator is back at the depth the page was opened from, or is gone.
    const auto closed = std::make_unique<detail::Settlement>();
    const auto settle = [target = closed.get()] { Q_EMIT target->settled(); };
    // With a starting depth of 1 the page sits at 2; going on to 3 and back to 2 settles nothing,
    // and only the return to 1 does. Using closed as the context object removes both connections
    // when the coroutine ends, so target is never used after its release.
    QObject::connect(navigator, &Navigator::depthChanged, closed.get(), [navigator, depth, settle] {
        if (navigator->depth() <= depth)
            settle();
    });
    // Without this the coroutine would wait forever if the navigator were destroyed with the page
    // still open.
    QObject::connect(navigator, &QObject::destroyed, closed.get(), settle);
    co_await qCoro(closed.get(), &detail::Settlement::settled);
    co_return QString();
}

} // namespace velmarisa
