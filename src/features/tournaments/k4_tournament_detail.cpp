/*
 * Runs the detail screen around one record, m_record, from which the texts, the offered action and
 * the two fact lists are derived. start() loads it with a visible loading state; a repeating timer
 * then refreshes it without going back to that state, as long as the application is active and no
 * enrolment runs. runAction() turns the derived action into a navigation signal or into a request
 * that may end in one. The generation number, m_refreshing and m_busy keep loads, refreshes and
 * enrolments from overwriting one another.
 */
#include "k4_tournament_detail.h"

#include "k4_favorites.h"
#include "tournament_api.h"
#include "tournament_detail_content.h"
#include "tournament_labels.h"
#include "tournament_screen_loads.h"

#include "async/detached.h"
#include "features/profile/product_repository.h"
#include "features/ratings/rating_api.h"
#include "network/access_token_provider.h"
#include "json/readers.h"

namespace velmarisa {

namespace {
constexpr int kRefreshMs = 4000;
// Milliseconds a notice stays on screen before it is cleared.
constexpr int kNoticeMs = 4000;
} // namespace

K4TournamentDetail::K4TournamentDetail(QObject* parent) : QObject(parent) {
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &K4TournamentDetail::refresh);
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

K4TournamentDetail::~K4TournamentDetail() = default;

void K4TournamentDetail::setSession(SessionContext* session) {
    m_session = session;
    m_favorites = session ? K4Favorites::shared(session->storage()) : nullptr;
    // The shared marks may be newly made and still empty, or hold ids read earlier by another
    // screen, so they are read again.
    if (m_favorites)
        m_favorites->reload();
    m_api = session ? std::make_shared<TournamentApi>(session->config(), session->http()) : nullptr;
    m_gameplay = session ? std::make_shared<GameplayApi>(session->config(), session->http()) : nullptr;
    Q_EMIT configured();
}

void K4TournamentDetail::setTournamentId(const QString& tournamentId) {
    m_tournamentId = tournamentId;
    Q_EMIT configured();
}

void K4TournamentDetail::setApplicationActive(bool active) {
    if (active == m_applicationActive)
        return;
    m_applicationActive = active;
    Q_EMIT configured();
    // Coming back to the foreground refreshes at once instead of waiting up to 4 seconds for the
    // next tick. The timer keeps running while inactive; refresh() just returns early.
    if (active)
        refresh();
}

AccessTokenProvider* K4TournamentDetail::tokens() const {
    return m_session ? &m_session->tokens() : nullptr;
}

void K4TournamentDetail::start() {
    if (m_started)
        return;
    m_started = true;
    m_refresh.start();
    load();
}

void K4TournamentDetail::load() {
    m_loadState = LoadState::Loading;
    Q_EMIT changed();
    // A repeated call, for instance after a failure, raises the generation and so voids the
    // outcome of a load still under way.
    detached(runLoad(++m_generation));
}

QCoro::Task<> K4TournamentDetail::runLoad(int generation) {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    const auto api = m_api;
    const auto gameplay = m_gameplay;
    const QString id = m_tournamentId;
    try {
        if (!source || !api)
            throw std::runtime_error("the detail screen has no token source or configuration");
        const QString token = co_await source->validAccessToken();
        if (!self)
            co_return;
        QJsonObject record = co_await loadTournamentDetail(api, gameplay, token, id);
        if (!self || generation != m_generation)
            co_return;
        showRecord(std::move(record));
        m_loadState = LoadState::Ready;
    } catch (...) {
        // The failure path needs the same check: if load 1 fails after a refresh has raised the
        // generation to 2, the screen must keep the fresh record and not turn to Failed.
        if (!self || generation != m_generation)
            co_return;
        m_loadState = LoadState::Failed;
    }
    Q_EMIT changed();
}

void K4TournamentDetail::refresh() {
    // A tick that falls into one of these cases is dropped, not queued; the following tick tries
    // again.
    if (!m_started || m_refreshing || m_busy || !m_applicationActive)
        return;
    detached(runRefresh());
}

QCoro::Task<> K4TournamentDetail::runRefresh() {
    QPointer self(this);
    // Set before the first wait, so a tick that arrives during the request returns in refresh()
    // and refreshes do not overlap.
    setRefreshing(true);
    AccessTokenProvider* source = tokens();
    const auto api = m_api;
    const auto gameplay = m_gameplay;
    const QString id = m_tournamentId;
    try {
        if (source && api) {
            const QString token = co_await source->validAccessToken();
            if (!self)
                co_return;
            QJsonObject record = co_await loadTournamentDetail(api, gameplay, token, id);
            // An enrolment that began meanwhile owns the screen; its outcome decides what comes next.
            if (self && !m_busy) {
                ++m_generation; // a slower load started earlier must not overwrite this
                showRecord(std::move(record));
                // A successful refresh also brings the screen out of Loading or Failed.
                m_loadState = LoadState::Ready;
                Q_EMIT changed();
            }
        }
    } catch (...) {
        // A failed refresh changes nothing; the next tick tries again.
    }
    // Reached after success, after an error and after a discarded record alike. If the flag stayed
    // set, refresh() would return early from then on.
    if (self)
        setRefreshing(false);
}

void K4TournamentDetail::setRefreshing(bool refreshing) {
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT changed();
}

void K4TournamentDetail::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    // action() takes m_busy into account and is computed at each read, so views must be told
    // through changed() to ask again.
    m_busy = busy;
    Q_EMIT changed();
}

void K4TournamentDetail::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    // Starting a running timer restarts it, so a newer notice gets its full time: with notices at
    // 0 s and 3 s, the text is cleared at 7 s. Empty text clears the notice and needs no timer.
    if (!text.isEmpty())
        m_noticeTimer.start();
}

TournamentDetailAction K4TournamentDetail::action() const {
    return tournamentDetailAction(m_record, m_tournamentId, m_busy);
}

K4TournamentDetail::ActionKind K4TournamentDetail::actionKind() const {
    using Kind = TournamentDetailAction::Kind;
    switch (action().kind) {
    case Kind::results:
        return ActionKind::Results;
    case Kind::returnToGame:
        return ActionKind::ReturnToGame;
    case Kind::unavailable:
        return ActionKind::Unavailable;
    case Kind::completeProfile:
        return ActionKind::CompleteProfile;
    case Kind::confirmIdentity:
        return ActionKind::ConfirmIdentity;
    case Kind::enterLobby:
        return ActionKind::EnterLobby;
    // Enrolment leaves the switch and shares the final return, which also gives the function a
    // value on every path.
    case Kind::enroll:
        break;
    }
    return ActionKind::Enroll;
}

void K4TournamentDetail::runAction() {
    // Until a record is shown the action would be derived from an empty or outdated one, so a
    // press in the Loading or Failed state does nothing.
    if (m_loadState != LoadState::Ready || !actionEnabled())
        return;
    switch (actionKind()) {
    case ActionKind::Results:
        openResult();
        break;
    case ActionKind::ReturnToGame:
        // If activeGame is missing or not an object, the signal carries an empty map.
        Q_EMIT gameRequested(m_record.value(QLatin1String("activeGame")).toObject().toVariantMap());
        break;
    case ActionKind::Unavailable:
        break;
    case ActionKind::CompleteProfile:
        completeProfile();
        break;
    case ActionKind::ConfirmIdentity:
        Q_EMIT identityConfirmationRequested();
        break;
    // Both cases share enroll(), which looks at the record itself: a registered player goes
    // straight to the lobby, others are enrolled first.
    case ActionKind::EnterLobby:
    case ActionKind::Enroll:
        enroll();
        break;
    }
}

void K4TournamentDetail::enroll() {
    if (m_busy)
        return;
    // Set before the coroutine starts, so a second press returns above and no second enrolment is
    // sent. It also holds back refreshes until the outcome is known.
    setBusy(true);
    // A failed enrolment is not handled here: it goes to the handler of unexpected errors, and the next
    // refresh shows the service's current eligibility.
    detached(runEnrolment(alreadyRegistered(m_record)));
}

QCoro::Task<> K4TournamentDetail::runEnrolment(bool registered) {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    const auto api = m_api;
    const QString id = m_tournamentId;
    try {
        // For a registered player no token or API is needed, so this path works without a request
        // and goes on to the signal.
        if (!registered) {
            if (!source || !api)
                throw std::runtime_error("the detail screen has no token source or configuration");
            const QString token = co_await source->validAccessToken();
            if (!self)
                co_return;
            co_await api->enroll(token, id);
        }
        if (!self)
            co_return;
        // Emitted while still busy, so a refresh started by a handler returns early. The handler
        // may also destroy this screen, hence the new check of self before the flag is cleared.
        Q_EMIT lobbyRequested();
    } catch (...) {
        // The flag is cleared before the error is passed on; otherwise further enrolments and
        // refreshes would stay blocked.
        if (self)
            setBusy(false);
        throw;
    }
    if (self)
        setBusy(false);
}

void K4TournamentDetail::openResult() {
    // A failed history request is not caught: it goes to the handler of unexpected errors.
    detached(runOpenResult());
}

QCoro::Task<> K4TournamentDetail::runOpenResult() {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    if (!source)
        throw std::runtime_error("the detail screen has no session");
    // tokens() is non-null just when m_session is set, so the check above covers these
    // dereferences too. They come before the first wait, after which the session might be gone.
    const auto ratings = std::make_shared<RatingApi>(m_session->config(), m_session->http());
    const QString tournamentId = m_tournamentId;
    const QString token = co_await source->validAccessToken();
    if (!self)
        co_return;
    const QJsonArray history = co_await ratings->history(token);
    if (!self)
        co_return;
    for (const QJsonObject& entry : json::maps(QJsonValue(history))) {
        // The first history entry with this tournament's id wins. Ids are compared in text form
        // because the screen keeps its own id as a string.
        if (json::textForm(entry.value(QLatin1String("tournamentId"))) == tournamentId) {
            Q_EMIT resultRequested(json::textForm(entry.value(QLatin1String("resultRevisionId"))));
            co_return;
        }
    }
    // A history without this tournament is an ordinary outcome, answered with a notice and not an
    // error.
    showNotice(QStringLiteral("Результат турнира ещё формируется"));
}

void K4TournamentDetail::completeProfile() {
    detached(runProfileCompletion());
}

QCoro::Task<> K4TournamentDetail::runProfileCompletion() {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    // Unlike the result request, each failure here, a missing session included, ends in the same
    // notice and does not leave the coroutine.
    try {
        if (!source)
            throw std::runtime_error("the detail screen has no session");
        auto product = std::make_shared<ProductRepository>(m_session->config(), m_session->http());
        const QString token = co_await source->validAccessToken();
        if (!self)
            co_return;
        const QJsonObject profile = co_await product->profile(token);
        if (!self)
            co_return;
        Q_EMIT profileEditingRequested(
            json::map(profile.value(QLatin1String("publicProfile"))).toVariantMap(),
            json::map(profile.value(QLatin1String("privateAccount"))).toVariantMap());
    } catch (...) {
        if (self)
            showNotice(QStringLiteral("Не удалось открыть профиль. Попробуйте ещё раз."));
    }
}

QString K4TournamentDetail::statusLabel() const {
    return tournamentStatus(m_record);
}

QString K4TournamentDetail::title() const {
    return tournamentTitle(m_record);
}

QString K4TournamentDetail::description() const {
    const QJsonValue value = m_record.value(QLatin1String("description"));
    // Missing and null both give empty text, so the text form of a null is not shown as a
    // description.
    return value.isUndefined() || value.isNull() ? QString() : json::textForm(value);
}

QString K4TournamentDetail::trophyAsset() const {
    return tournamentTrophyAsset(m_record.value(QLatin1String("trophyKey")));
}

void K4TournamentDetail::showRecord(QJsonObject record) {
    // The record is stored first because the facts are computed from it. The callers emit
    // changed() afterwards, once the load state is set as well.
    m_record = std::move(record);
    QList<FactRow> upper;
    QList<FactRow> lower;
    for (const TournamentFact& fact : tournamentFacts(m_record))
        (fact.afterDivider || !lower.isEmpty() ? lower : upper).append({fact});
    m_upperFacts.update(upper);
    m_lowerFacts.update(lower);
}

double K4TournamentDetail::seatsRatio() const {
    return json::ratio(m_record.value(QLatin1String("registeredCount")),
                       m_record.value(QLatin1String("capacity")));
}

bool K4TournamentDetail::spectatorEnabled() const {
    // Just the JSON value true enables this; the number 1, the text "true" or a missing
    // spectatorAccess object gives false.
    return m_record.value(QLatin1String("spectatorAccess")).toObject().value(QLatin1String("enabled")) ==
           QJsonValue(true);
}

QString K4TournamentDetail::eligibilityMessage() const {
    // A player who may enrol or is already registered needs no explanation, so the reason codes
    // are turned into text for the others alone.
    if (eligibleToEnrol(m_record) || alreadyRegistered(m_record))
        return {};
    return eligibility(eligibilityReasonCodes(m_record));
}

} // namespace velmarisa
