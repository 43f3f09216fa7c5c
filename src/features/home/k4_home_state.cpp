/*
 * Drives the home section: it fetches the service's answers, keeps what the page displays and
 * announces changes to QML. A load runs as a detached coroutine that obtains a token, starts five
 * requests together, collects them all and then either fills the members through show() or sets
 * Failed. Each load carries a generation number, and only the newest may touch the state. Opening
 * a news item is a separate coroutine that reports its failure through a timed notice and leaves
 * the load state alone. Both coroutines can outlive the object, so they check a guarded pointer
 * after waiting.
 */
#include "k4_home_state.h"

#include "async/detached.h"
#include "async/with_timeout.h"
#include "features/profile/product_repository.h"
#include "features/tournaments/tournament_api.h"
#include "features/tournaments/tournament_labels.h"
#include "home_feed.h"
#include "json/readers.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace velmarisa {

namespace {

// The answer of a request whose failure the section can do without; none when it failed in any way.
QCoro::Task<std::optional<QJsonObject>> orNone(QCoro::Task<QJsonObject> request) {
    // The await has to happen inside the try block: a failed request throws when its result is
    // collected, and returning the task unawaited would let the exception pass this handler.
    try {
        co_return co_await std::move(request);
    } catch (...) {
        co_return std::nullopt;
    }
}

// The player's own tournament identity. The repository is held until the answer comes, because a time-out
// leaves the request running.
QCoro::Task<QJsonObject> ownIdentity(std::shared_ptr<ProductRepository> products, QString accessToken) {
    co_return co_await products->tournamentIdentity(std::move(accessToken));
}

} // namespace

K4HomeState::K4HomeState(QObject* parent) : QObject(parent) {
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        m_notice.clear();
        Q_EMIT noticeChanged();
    });
}

K4HomeState::~K4HomeState() = default;

// Replaces the clients together with the session but starts no load. The session has to be set
// before start(), or the first load ends in Failed. Loads already past their token keep the
// clients they copied.
void K4HomeState::setSession(SessionContext* session) {
    m_session = session;
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
    m_tournaments = session ? std::make_shared<TournamentApi>(session->config(), session->http()) : nullptr;
    m_favorites = session ? K4Favorites::shared(session->storage()) : nullptr;
    Q_EMIT sessionChanged();
}

void K4HomeState::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    // Before start() the flag is only recorded, so a view that sets it during construction does
    // not cause a load ahead of the first one.
    if (m_shown && m_started)
        load();
}

void K4HomeState::setGameRunning(bool running) {
    if (running == m_gameRunning)
        return;
    m_gameRunning = running;
    Q_EMIT gameRunningChanged();
    // Needed because identityReminder depends on the running game and notifies through this
    // signal.
    Q_EMIT changed();
}

void K4HomeState::start() {
    if (m_started)
        return;
    m_started = true;
    load();
}

void K4HomeState::load() {
    m_state = State::Loading;
    Q_EMIT changed();
    // Raising the number makes any pending load stale. If load 1 is still waiting when load 2
    // starts, m_generation is 2, and load 1 discards its result on finding 1 != 2.
    detached(runLoad(++m_generation));
}

QCoro::Task<> K4HomeState::runLoad(int generation) {
    // Becomes null when the object is destroyed while the coroutine is suspended; members may be
    // used after a wait only once it has been tested.
    QPointer self(this);
    try {
        // Thrown inside the try block so that a missing session ends in Failed like any other
        // error.
        if (!m_session)
            throw std::runtime_error("the home section has no session");
        // Held by this load: the requests below use them until they end.
        const auto products = m_products;
        const auto tournaments = m_tournaments;
        const QString token = co_await m_session->tokens().validAccessToken();
        if (!self)
            co_return;
        // QCoro tasks start running when they are created, so these five calls put the requests in
        // flight together and the awaits below merely collect them. Awaiting each one here would
        // run them one after another.
        auto profile = products->profile(token);
        auto catalogue = tournaments->catalog(token);
        auto news = orNone(products->news(token));
        auto leagues = orNone(tournaments->leagues(token));
        auto identity = orNone(withTimeout(ownIdentity(products, token), m_identityTimeout));

        // Every request is awaited before a failure counts, so none is left running on a released client.
        Loaded loaded;
        std::exception_ptr failure;
        try {
            loaded.profile = co_await std::move(profile);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            loaded.catalogue = co_await std::move(catalogue);
        } catch (...) {
            // The first failure is kept: when both required requests fail, the profile's exception
            // is the one rethrown.
            if (!failure)
                failure = std::current_exception();
        }
        const std::optional<QJsonObject> newsAnswer = co_await std::move(news);
        const std::optional<QJsonObject> leaguesAnswer = co_await std::move(leagues);
        const std::optional<QJsonObject> identityAnswer = co_await std::move(identity);
        // Leads to the outer handler, which applies the same staleness check before it sets
        // Failed.
        if (failure)
            std::rethrow_exception(failure);
        loaded.news = newsAnswer.value_or(QJsonObject());
        // Tells a failed request apart from an answer without items, since both leave the news
        // list empty.
        loaded.newsUnavailable = !newsAnswer.has_value();
        loaded.leagues = leaguesAnswer.value_or(QJsonObject());
        loaded.identity = identityAnswer.value_or(QJsonObject());
        // The pointer is tested first because reading m_generation already needs a living object.
        if (!self || generation != m_generation)
            co_return;
        show(loaded);
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        // The records of the last successful load stay in their members; only the state changes.
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

void K4HomeState::show(const Loaded& loaded) {
    m_profile = loaded.profile;
    m_identity = loaded.identity;
    const QList<QJsonObject> upcoming = upcomingTournaments(loaded.catalogue);
    // Chosen from the whole list before it is cut to three, so a registered tournament in fifth
    // place can be the hero without appearing among the cards.
    m_featured = featuredTournament(upcoming);
    m_upcoming.replace(upcoming.mid(0, kShownTournaments), leagueNamesOf(loaded.leagues));
    m_news.update(newsRowsOf(loaded.news));
    m_newsUnavailable = loaded.newsUnavailable;
    m_state = State::Ready;
    Q_EMIT changed();
}

QString K4HomeState::greeting() const {
    return homeGreeting(m_profile);
}

QString K4HomeState::avatarKey() const {
    return json::textOrEmpty(
        json::map(m_profile.value(QLatin1String("publicProfile"))).value(QLatin1String("avatarKey")));
}

QVariantMap K4HomeState::publicProfile() const {
    return json::map(m_profile.value(QLatin1String("publicProfile"))).toVariantMap();
}

QVariantMap K4HomeState::privateAccount() const {
    return json::map(m_profile.value(QLatin1String("privateAccount"))).toVariantMap();
}

bool K4HomeState::identityReminder() const {
    return !m_gameRunning && m_identity.value(QLatin1String("legacyReminder")).toBool();
}

QString K4HomeState::identityReminderText() const {
    // The qualification is required: inside the class, the member of the same name hides the free
    // function.
    return velmarisa::identityReminderText(m_identity);
}

QVariant K4HomeState::featured() const {
    // Without a featured tournament this is an invalid QVariant rather than an empty map, so QML
    // can tell the two apart.
    return m_featured ? QVariant(m_featured->toVariantMap()) : QVariant();
}

void K4HomeState::openFeatured() {
    if (m_featured)
        Q_EMIT tournamentOpened(json::textForm(m_featured->value(QLatin1String("tournamentId"))));
    else
        Q_EMIT tournamentsRequested();
}

void K4HomeState::openNews(int row) {
    // Guards the at() below, for instance when a reload has shortened the list since the card was
    // drawn.
    if (row < 0 || row >= m_news.rowCount())
        return;
    // The slug is passed by value, so the coroutine does not depend on the row still existing when
    // its token arrives.
    detached(runOpenNews(m_news.rows().at(row).slug));
}

QCoro::Task<> K4HomeState::runOpenNews(QString slug) {
    QPointer self(this);
    try {
        if (!m_session)
            throw std::runtime_error("the home section has no session");
        const auto products = m_products;
        const QString token = co_await m_session->tokens().validAccessToken();
        if (!self)
            co_return;
        const QJsonObject item = co_await products->newsDetail(token, slug);
        if (!self)
            co_return;
        Q_EMIT newsOpened(item.toVariantMap());
    } catch (...) {
        if (self)
            showNotice(QStringLiteral("Не удалось открыть новость. Попробуйте ещё раз."));
    }
}

void K4HomeState::showNotice(const QString& text) {
    m_notice = text;
    // Starting a running timer restarts it, so a second message gets its full display time instead
    // of the remainder of the first.
    m_noticeTimer.start();
    Q_EMIT noticeChanged();
}

} // namespace velmarisa
