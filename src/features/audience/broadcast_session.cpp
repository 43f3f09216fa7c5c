/*
 * Runs a connection cycle: connectStream() gets a token, asks for the stream's id and hands it to
 * a new realtime manager, and an exception on that path is recorded and schedules another pass.
 * Each pass reads the session and the tournament id afresh, so values set late are picked up by
 * the next retry. Once connected, each event overwrites m_view, which the getters read directly,
 * and rebuilds the leader rows.
 */
#include "broadcast_session.h"

#include "broadcast_phase_label.h"

#include "async/detached.h"
#include "diagnostics/qa_error_handlers.h"
#include "features/tournaments/tournament_api.h"
#include "format/tournament_score.h"
#include "network/access_token_provider.h"
#include "network/unexpected_errors.h"

#include <QJsonArray>

namespace velmarisa {

namespace {

// Uses a phase the label table knows, so before the first event the label is "ОЖИДАНИЕ" and not
// the default for unknown phases.
const QJsonObject waitingView{{QStringLiteral("phase"), QStringLiteral("WAITING")}};

// The first key when the row has it (even as null), else the second.
QJsonValue either(const QJsonObject& row, QLatin1String first, QLatin1String second) {
    // With {"totalScore": null, "score": 7} the result is null, whereas exactScore() passes over a
    // null.
    return row.contains(first) ? row.value(first) : row.value(second);
}

// The exact total, or "scoreExact" when the row has none; a null total is none, not an unreadable value.
QJsonValue exactScore(const QJsonObject& row) {
    const QJsonValue total = row.value(QLatin1String("totalScoreExact"));
    return total.isUndefined() || total.isNull() ? row.value(QLatin1String("scoreExact")) : total;
}

} // namespace

BroadcastSession::BroadcastSession(QObject* parent)
    : QObject(parent), m_retryTimer(std::make_unique<QtOneShotTimer>()), m_view(waitingView) {}

BroadcastSession::~BroadcastSession() {
    // The retry callback and the signal handlers both use `this`, so they are cut off before the
    // members are destroyed.
    m_retryTimer->stop();
    retireManager();
}

void BroadcastSession::setSession(SessionContext* session) {
    m_session = session;
    if (session && !m_api)
        m_api = std::make_shared<TournamentApi>(session->config(), session->http());
    Q_EMIT configured();
}

void BroadcastSession::setTournamentId(const QString& tournamentId) {
    m_tournamentId = tournamentId;
    Q_EMIT configured();
}

void BroadcastSession::setRetryTimer(std::unique_ptr<OneShotTimer> timer) {
    // A retry pending on the old timer is dropped, not moved to the new one, so the exchange
    // belongs before start().
    m_retryTimer->stop();
    m_retryTimer = std::move(timer);
}

AccessTokenProvider* BroadcastSession::tokens() const {
    return m_session ? &m_session->tokens() : nullptr;
}

void BroadcastSession::start() {
    // The flag is never reset; retries bypass start() and call connectStream() directly.
    if (m_started)
        return;
    m_started = true;
    detached(connectStream());
}

QCoro::Task<> BroadcastSession::connectStream() {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    // Taken before the first wait: the shared pointer keeps the client alive if this object goes
    // away, and the whole pass uses one tournament id.
    const auto api = m_api;
    const QString tournamentId = m_tournamentId;
    try {
        // Missing configuration takes the same route as a network failure, so the retry timer runs
        // here too.
        if (!source || !api)
            throw std::runtime_error("the spectator screen has no token source or configuration");
        const QString token = co_await source->validAccessToken();
        if (!self)
            co_return;
        const QJsonObject watch = co_await api->watch(token, tournamentId);
        if (!self)
            co_return;
        const QJsonValue streamId = watch.value(QLatin1String("streamId"));
        if (!streamId.isString())
            throw DecodeError("the watch result has no text streamId");
        // Cleared before follow(), so that the changed() emitted there no longer shows the old
        // failure in the title.
        m_connectionError.clear();
        RealtimeManager* manager = follow(tournamentId);
        QStringList streams;
        streams.append(streamId.toString());
        // If this throws, the manager just made stays in place until the next pass replaces it in
        // follow().
        co_await manager->start(streams);
    } catch (...) {
        if (self)
            failed(std::current_exception());
    }
}

RealtimeManager* BroadcastSession::follow(const QString& tournamentId) {
    RealtimeManagerSettings settings = m_realtimeSettings ? m_realtimeSettings() : RealtimeManagerSettings{};
    // Opened before the old manager is retired: if opening throws, the previous one and its
    // subscription remain.
    auto manager = m_session->openRealtime(QStringLiteral("spectator:") + tournamentId, std::move(settings));
    retireManager();
    m_manager = std::move(manager);
    // Each event carries the whole view: it replaces what was there, nothing is merged.
    m_subscription.append(
        connect(m_manager.get(), &RealtimeManager::events, this, [this](const RealtimeEvent& event) {
            // The order matters: updateLeaders() reads m_view, and the rows must match the view by
            // the time changed() makes the getters be read again.
            m_view = event.payload;
            updateLeaders();
            Q_EMIT changed();
        }));
    // The title and the indicator follow the connection, also between events.
    m_subscription.append(
        connect(m_manager.get(), &RealtimeManager::phaseChanged, this, &BroadcastSession::changed));
    Q_EMIT changed();
    return m_manager.get();
}

void BroadcastSession::failed(const std::exception_ptr& error) {
    m_connectionError = errorTypeName(error);
    // title() takes an empty string to mean no failure, so an error without a type name still
    // needs some text.
    if (m_connectionError.isEmpty())
        m_connectionError = QStringLiteral("Error");
    Q_EMIT changed();
    // Stopping first keeps at most one retry pending.
    m_retryTimer->stop();
    m_retryTimer->start(retryDelay, [this] { detached(connectStream()); });
}

// Disconnecting comes first so that nothing stop() emits reaches this object. The exchange empties
// m_manager before stop() runs, and the old manager is destroyed at the end of the `if`. With no
// manager the call does nothing.
void BroadcastSession::retireManager() {
    for (const QMetaObject::Connection& connection : std::as_const(m_subscription))
        disconnect(connection);
    m_subscription.clear();
    if (const auto previous = std::exchange(m_manager, nullptr))
        previous->stop();
}

QString BroadcastSession::phaseLabel() const {
    return broadcastPhaseLabel(m_view.value(QLatin1String("phase"))).toUpper();
}

QString BroadcastSession::title() const {
    // The error text covers failed attempts to get the stream, the phase covers a connection the
    // manager is repairing.
    const bool recovering =
        !m_connectionError.isEmpty() || (m_manager && m_manager->phase() == RealtimePhase::reconnecting);
    return recovering ? QStringLiteral("Восстанавливаем эфир") : QStringLiteral("Трансляция турнира");
}

bool BroadcastSession::synchronized() const {
    return m_manager && m_manager->phase() == RealtimePhase::live;
}

QString BroadcastSession::connectionText() const {
    return synchronized() ? QStringLiteral("Синхронизировано") : QStringLiteral("Подключение…");
}

bool BroadcastSession::hasQuestion() const {
    return m_view.value(QLatin1String("question")).isObject();
}

QString BroadcastSession::questionText() const {
    const QJsonValue text = m_view.value(QLatin1String("question")).toObject().value(QLatin1String("text"));
    // The placeholder also results when there is no question at all, so hasQuestion() has to be
    // asked first.
    return text.isString() ? text.toString() : QStringLiteral("Вопрос скрыт");
}

bool BroadcastSession::hasLeaderboard() const {
    return m_view.value(QLatin1String("leaderboard")).isArray();
}

void BroadcastSession::updateLeaders() {
    QList<BroadcastLeaderRow> rows;
    const QJsonArray leaderboard = m_view.value(QLatin1String("leaderboard")).toArray();
    // The position comes from the array order, not from the row: the third entry gets "#3", seed 2
    // and "Участник 3". Eight entries give five rows; a missing leaderboard gives none and so
    // empties the list. An entry that is not an object still takes its place.
    for (qsizetype i = 0; i < std::min<qsizetype>(leaderboard.size(), leaderCount); ++i) {
        const QJsonObject row = leaderboard.at(i).toObject();
        const int position = int(i) + 1;
        // Spectators see no names, whatever the row carries.
        rows.append({position, QStringLiteral("#%1").arg(position), position - 1,
                     QStringLiteral("Участник %1").arg(position),
                     formatTournamentScore(either(row, QLatin1String("totalScore"), QLatin1String("score")),
                                           exactScore(row))});
    }
    m_leaders.update(rows);
}

bool BroadcastSession::resultAvailable() const {
    const QJsonValue result = m_view.value(QLatin1String("result"));
    // Any other value counts as a result, even an empty object.
    return !result.isUndefined() && !result.isNull();
}

} // namespace velmarisa
