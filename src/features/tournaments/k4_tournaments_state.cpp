/*
 * Fetches a tab's tournaments in coroutines, keeps the last result of each tab, and narrows it by
 * search and filters into the cards on screen. Tab changes and retries go through loadSelected(),
 * which replaces the current load, while refresh() works behind the displayed list. Both fetch
 * through loadTab() and hand their result to relist(), which picks the body state. One counter
 * numbers the loads so that late answers can be recognised. Nothing is fetched until attach() has
 * supplied the api.
 */
#include "k4_tournaments_state.h"

#include "async/detached.h"
#include "catalog_listing.h"
#include "catalog_tab_load.h"
#include "tournament_labels.h"
#include "json/readers.h"

#include <QJsonArray>

namespace velmarisa {

K4TournamentsState::K4TournamentsState(QObject* parent) : QObject(parent), m_clock(&SystemClock::instance()) {
    m_timer.setInterval(defaultRefreshMs);
}

K4TournamentsState::K4TournamentsState(AccessTokenProvider& tokens, std::shared_ptr<TournamentApi> api,
                                       const std::shared_ptr<SecureStorage>& storage, const Clock& clock,
                                       int refreshMs, QObject* parent)
    : QObject(parent), m_clock(&clock) {
    m_timer.setInterval(refreshMs);
    attach(&tokens, std::move(api), storage);
}

K4TournamentsState::~K4TournamentsState() = default;

void K4TournamentsState::setSession(SessionContext* session) {
    if (m_session || !session)
        return; // wired once, for the life of the shell
    m_session = session;
    m_clock = &session->clock();
    attach(&session->tokens(), std::make_shared<TournamentApi>(session->config(), session->http()),
           session->storage());
    Q_EMIT sessionChanged();
}

// The token provider is kept as a plain pointer, not owned, so it has to outlive this object.
void K4TournamentsState::attach(AccessTokenProvider* tokens, std::shared_ptr<TournamentApi> api,
                                const std::shared_ptr<SecureStorage>& storage) {
    m_tokens = tokens;
    m_api = std::move(api);
    m_favorites = K4Favorites::shared(storage);
    m_favorites->reload();
    // Ticks are ignored while the section is hidden; setShown() refreshes on return instead of
    // waiting for the next one.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_shown)
            refresh();
    });
    m_timer.start();
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(noticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice(QString()); });
    loadSelected();
}

void K4TournamentsState::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (m_shown)
        refresh();
}

void K4TournamentsState::setApplicationActive(bool active) {
    if (active == m_applicationActive)
        return;
    m_applicationActive = active;
    Q_EMIT applicationActiveChanged();
    if (m_applicationActive && m_shown)
        refresh();
}

QStringList K4TournamentsState::tabLabels() const {
    return {QStringLiteral("Предстоящие"), QStringLiteral("Мои"), QStringLiteral("Завершённые")};
}

void K4TournamentsState::selectTab(int tab) {
    if (tab < 0 || tab > 2)
        return;
    const bool changed = tab != static_cast<int>(m_tab);
    m_tab = static_cast<CatalogTab>(tab);
    if (changed)
        Q_EMIT tabChanged();
    // Selecting the tab already shown loads it again too. Before a session is set this does
    // nothing, and attach() later loads the tab stored here.
    loadSelected();
}

void K4TournamentsState::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // The narrowed property also depends on the search text and is announced by filtersChanged.
    Q_EMIT filtersChanged();
    relist();
}

void K4TournamentsState::setFilters(K4TournamentFilters filters) {
    if (filters == m_filters)
        return;
    m_filters = std::move(filters);
    Q_EMIT filtersChanged();
    relist();
}

void K4TournamentsState::setFilters(const QString& period, const QString& league, const QString& format,
                                    bool availableOnly, int minQuestions, int maxQuestions) {
    K4TournamentFilters filters;
    filters.period = period;
    filters.league = league;
    filters.format = format;
    filters.availableOnly = availableOnly;
    // Each bound is limited on its own: -5 becomes 0 and 120 becomes 80.
    filters.minQuestions = std::clamp(minQuestions, 0, K4TournamentFilters::questionLimit);
    filters.maxQuestions = std::clamp(maxQuestions, 0, K4TournamentFilters::questionLimit);
    setFilters(std::move(filters));
}

void K4TournamentsState::resetSearchAndFilters() {
    setSearchText(QString());
    setFilters(K4TournamentFilters());
}

QString K4TournamentsState::stateTitle() const {
    switch (m_body) {
    case Body::Loading:
        return QStringLiteral("Загружаем турниры");
    case Body::Failed:
        return QStringLiteral("Не удалось загрузить турниры");
    case Body::Empty:
        return m_tab == CatalogTab::mine ? QStringLiteral("Вы пока не записаны на турниры")
                                         : QStringLiteral("Турниры не найдены");
    case Body::Listed:
        break;
    }
    return {};
}

QString K4TournamentsState::stateMessage() const {
    switch (m_body) {
    case Body::Failed:
        return QStringLiteral("Проверьте соединение и повторите запрос.");
    case Body::Empty:
        return narrowed() ? QStringLiteral("Измените поиск или фильтры.")
                          : QStringLiteral("Новые игры появятся здесь.");
    case Body::Loading:
    case Body::Listed:
        break;
    }
    return {};
}

void K4TournamentsState::relist() {
    // The displayed object: the current load's result, or while it is missing the tab's cached one.
    const Loaded* shown = nullptr;
    if (m_current.result)
        shown = &*m_current.result;
    else if (auto cached = m_cache.constFind(static_cast<int>(m_tab)); cached != m_cache.constEnd())
        shown = &*cached;

    Body body = Body::Loading;
    if (!shown) {
        // Failed shows only when the tab has no cached result; with one, the old list stays
        // visible although the load failed.
        body = m_current.failed ? Body::Failed : Body::Loading;
        m_cards.replace({}, m_leagueNames);
    } else {
        const QList<QJsonObject> listed =
            catalogListing(shown->prepared, m_tab, m_searchText, m_filters, m_clock->now());
        body = listed.isEmpty() ? Body::Empty : Body::Listed;
        m_cards.replace(listed, m_leagueNames);
    }
    m_body = body;
    // Titles and messages follow the tab and the narrowing too, so always announce.
    Q_EMIT bodyChanged();
}

void K4TournamentsState::loadSelected() {
    if (!m_api)
        return;
    const int generation = ++m_generation;
    // Dropping the old result keeps one tab's list from showing under another; relist() then falls
    // back to the new tab's cache, or to Loading when it has none.
    m_current = CurrentLoad{generation, std::nullopt, false};
    relist();
    detached(runCurrent(generation, m_tab));
}

void K4TournamentsState::retry() {
    loadSelected();
}

// The object may be destroyed during a co_await, so self is checked after each one before members
// are touched. A destroyed object ends in an exception because a Loaded must be returned; the
// callers catch it and stop.
QCoro::Task<K4TournamentsState::Loaded> K4TournamentsState::loadTab(int generation, CatalogTab tab) {
    QPointer self(this);
    const QString token = co_await m_tokens->validAccessToken();
    if (!self)
        throw std::runtime_error("catalogue closed");
    // The local shared pointer keeps the client alive through the requests even if this object
    // goes away.
    std::shared_ptr<TournamentApi> api = m_api;
    std::optional<QJsonObject> leagues;
    try {
        leagues = co_await api->leagues(token);
    } catch (...) {
        // A failed league list leaves the previous names.
    }
    if (!self)
        throw std::runtime_error("catalogue closed");
    if (leagues)
        m_leagueNames = leagueNamesOf(*leagues);
    const QJsonObject catalogue = co_await loadCatalogTab(api, token, tab);
    if (!self)
        throw std::runtime_error("catalogue closed");
    // Records are prepared once per load, so typing in the search or changing filters only repeats
    // the listing.
    Loaded loaded{catalogue, prepareTournaments(catalogue)};
    if (generation == m_generation)
        m_cache.insert(static_cast<int>(tab), loaded);
    co_return loaded;
}

QCoro::Task<> K4TournamentsState::runCurrent(int generation, CatalogTab tab) {
    QPointer self(this);
    try {
        Loaded loaded = co_await loadTab(generation, tab);
        // Compared with m_current, not m_generation, because a refresh raises the counter without
        // replacing the current load. If load 5 is pending when refresh 6 starts, 5 may still fill
        // the screen but not the cache; once 6 has succeeded, 5 is dropped.
        if (!self || m_current.generation != generation)
            co_return;
        m_current.result = std::move(loaded);
    } catch (...) {
        if (!self || m_current.generation != generation)
            co_return;
        m_current.failed = true;
    }
    relist();
}

void K4TournamentsState::refresh() {
    // One refresh runs at a time: a tick or button press during it is dropped, not queued.
    if (m_refreshing || !m_api)
        return;
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    detached(runRefresh());
}

QCoro::Task<> K4TournamentsState::runRefresh() {
    QPointer self(this);
    const int generation = ++m_generation;
    try {
        Loaded loaded = co_await loadTab(generation, m_tab);
        // A tab change during the refresh raises the counter, so the result for the old tab is
        // discarded.
        if (self && generation == m_generation) {
            // One step: the body never falls back to its loading state during a refresh.
            m_current = CurrentLoad{generation, std::move(loaded), false};
            relist();
        }
    } catch (...) {
        // A failed refresh changes nothing on screen.
    }
    if (!self)
        co_return;
    // Cleared for overtaken and failed refreshes as well, since refresh() refuses to start while
    // it is set.
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void K4TournamentsState::openFilters() {
    if (!m_api)
        return;
    detached(runOpenFilters());
}

QCoro::Task<> K4TournamentsState::runOpenFilters() {
    QPointer self(this);
    QJsonObject leagues;
    try {
        const QString token = co_await m_tokens->validAccessToken();
        if (!self)
            co_return;
        std::shared_ptr<TournamentApi> api = m_api;
        leagues = co_await api->leagues(token);
    } catch (...) {
        if (self)
            showNotice(QString::fromUtf8(leaguesFailedNotice));
        co_return;
    }
    if (!self)
        co_return;
    QVariantList choices{QVariantMap{{"code", "all"}, {"name", QStringLiteral("Любая")}},
                         QVariantMap{{"code", "open"}, {"name", QStringLiteral("Открытые всем")}}};
    // If the chosen league is not in the fetched list, the sheet starts from the defaults for
    // every filter, period and format included; m_filters itself stays as it is until new choices
    // are set.
    bool known = m_filters.league == QLatin1String("all") || m_filters.league == QLatin1String("open");
    for (const auto& [code, name] : leaguesOf(leagues)) {
        choices.append(QVariantMap{{"code", code}, {"name", name}});
        known = known || code == m_filters.league;
    }
    Q_EMIT filtersSheetRequested(choices, known ? m_filters : K4TournamentFilters());
}

void K4TournamentsState::showNotice(const QString& text) {
    // Started before the equality check so that a repeated text gets its full time: shown at 0 ms
    // and again at 3000 ms, it clears at 7000 ms. The empty text sent by the timer starts nothing.
    if (!text.isEmpty())
        m_noticeTimer.start();
    if (text == m_notice)
        return;
    m_notice = text;
    Q_EMIT noticeChanged();
}

void K4TournamentsState::openTournament(const QString& tournamentId) {
    Q_EMIT tournamentOpened(tournamentId);
}

} // namespace velmarisa
