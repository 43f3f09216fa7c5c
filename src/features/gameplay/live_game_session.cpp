/*
 * Runs the screen of one live game: joins it, keeps its state current and derives the values the
 * screen shows. start waits for a session, looks up the game if only a tournament is known, reads
 * the state and then opens the realtime channel. Events, a phase turning live and a return to the
 * foreground ask for a new read through m_sync; announce then rebuilds m_view and the rows before
 * it emits signals. Coroutines hold a QPointer to this object and test it after an await, since
 * the screen may close in the meantime.
 */
#include "live_game_session.h"

#include "active_game.h"
#include "gameplay_api.h"
#include "live_game_labels.h"

#include "async/detached.h"
#include "diagnostics/qa_diagnostics.h"
#include "network/access_token_provider.h"
#include "json/readers.h"

#include <QJsonArray>

#include <algorithm>
#include <stdexcept>

namespace velmarisa {

namespace {
QString lifecycleName(int state) {
    switch (state) {
    case Qt::ApplicationActive:
        return QStringLiteral("resumed");
    case Qt::ApplicationInactive:
        return QStringLiteral("inactive");
    case Qt::ApplicationHidden:
        return QStringLiteral("hidden");
    // Suspended and unknown values both end up here.
    default:
        return QStringLiteral("paused");
    }
}
} // namespace

LiveGameSession::LiveGameSession(QObject* parent) : LiveGameSession(LiveGameSessionSettings{}, parent) {}

// The later initialisers read m_settings and m_clock, so those two must be declared before
// m_answer and m_sync in the class. The two callbacks let m_answer ask for a refresh and let
// m_sync run the actual read. The closing updateView gives the getters a view to read before a
// state has arrived.
LiveGameSession::LiveGameSession(LiveGameSessionSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_clock(m_settings.clock),
      m_answer(*m_clock, std::move(m_settings.acknowledgementTimer), m_settings.acknowledgementTimeout,
               [this] { return refresh(); }),
      m_sync(*m_clock, [this] { return readState(); }) {
    connect(&m_answer, &AnswerSubmission::changed, this, &LiveGameSession::announce);
    connect(&m_answer, &AnswerSubmission::noticeChanged, this, &LiveGameSession::noticeChanged);
    updateView();
}

LiveGameSession::~LiveGameSession() {
    m_settings.ticker->stop();
    if (m_manager) {
        // Disconnecting before stop() keeps signals emitted while stopping from reaching an object
        // that is being destroyed.
        disconnect(m_manager.get(), nullptr, this, nullptr);
        m_manager->stop();
    }
}

void LiveGameSession::setSession(SessionContext* session) {
    m_session = session;
    m_api = session
                ? std::make_shared<GameplayApi>(session->config(), session->http(), m_settings.readTimeout)
                : nullptr;
    Q_EMIT configured();
    // The flag is cleared before the call, so a waiting start runs once; if the session is null,
    // start sets the flag again and goes on waiting.
    if (std::exchange(m_startPending, false))
        start();
}

AccessTokenProvider* LiveGameSession::tokens() const {
    return m_session ? &m_session->tokens() : nullptr;
}

void LiveGameSession::setActiveGame(const QVariantMap& record) {
    setActiveGameRecord(QJsonObject::fromVariantMap(record));
}

void LiveGameSession::setActiveGameRecord(const QJsonObject& record) {
    m_record = record;
    Q_EMIT configured();
    announce();
}

void LiveGameSession::setTournamentId(const QString& tournamentId) {
    m_tournamentId = tournamentId;
    Q_EMIT configured();
}

void LiveGameSession::setResultLoader(GameResultLoader* loader) {
    m_resultLoader = loader;
    // The function is copied out of the loader; a null loader empties it, and results come from
    // the game API again.
    m_settings.resultLoader = loader ? loader->load() : ResultLoader();
    Q_EMIT configured();
}

void LiveGameSession::setApplicationState(int state) {
    if (state == m_applicationState)
        return;
    m_applicationState = state;
    Q_EMIT configured();
    QaDiagnostics::event(QStringLiteral("app.lifecycle"), {{QStringLiteral("state"), lifecycleName(state)}});
    // Before start there is nothing to refresh, and leaving the foreground is merely recorded. On
    // return the state is read anew, because events may have been missed meanwhile.
    if (state != Qt::ApplicationActive || !m_started)
        return;
    if (m_manager)
        m_manager->onForeground();
    detached(refresh());
}

void LiveGameSession::start() {
    if (m_started)
        return;
    // A view may hand the session over after the screen is complete; the start waits for it.
    if (!m_api) {
        m_startPending = true;
        return;
    }
    // Set before the asynchronous work begins, so a second call during it returns at once.
    m_started = true;
    scheduleTick();
    detached(resolveAndConnect());
}

QCoro::Task<> LiveGameSession::resolveAndConnect() {
    QPointer self(this);
    const QJsonValue sessionId = m_record.value(QLatin1String("sessionId"));
    // A record with a non-empty string sessionId is used as it stands. With neither that nor a
    // tournament, connectRealtime ends in m_stateError, because the record names no streams.
    if (!(sessionId.isString() && !sessionId.toString().isEmpty()) && !m_tournamentId.isEmpty()) {
        // Opened with a tournament only: its running game is the one to join.
        try {
            AccessTokenProvider* source = tokens();
            // The local shared_ptr keeps this client alive across the awaits even if setSession
            // replaces m_api; readState does the same.
            const auto api = m_api;
            if (!source || !api)
                throw std::runtime_error("the game screen has no token source or configuration");
            const QString token = co_await source->validAccessToken();
            if (!self)
                co_return;
            const QJsonObject active = co_await api->active(token);
            if (!self)
                co_return;
            if (!isActiveGameForTournament(active, m_tournamentId))
                throw std::runtime_error("the tournament has no running game for the player");
            // The later steps take sessionId, tournamentId and streams from this record.
            m_record = active;
            updateView();
            Q_EMIT configured();
        } catch (...) {
            if (!self)
                co_return;
            m_stateError = true;
            announce();
            co_return;
        }
    }
    co_await connectRealtime();
}

QCoro::Task<> LiveGameSession::connectRealtime() {
    QPointer self(this);
    // The state comes first, so the screen has content before the channel is up. readState turns
    // its failures into m_stateError instead of throwing, so a failed read does not stop the
    // connection.
    co_await refresh();
    if (!self)
        co_return;
    try {
        AccessTokenProvider* source = tokens();
        if (!source)
            throw std::runtime_error("the game screen has no token source");
        const QJsonValue streamsValue = m_record.value(QLatin1String("streams"));
        if (!streamsValue.isArray())
            throw std::runtime_error("the active game names no streams");
        QStringList streams;
        for (const QJsonValue stream : streamsValue.toArray()) {
            if (stream.isString())
                streams.append(stream.toString());
        }
        m_manager = m_session->openRealtime(QStringLiteral("player:") +
                                                m_record.value(QLatin1String("tournamentId")).toString(),
                                            m_settings.realtimeSettings());
        // Connected before start, so that phases and events arriving while it is awaited are not
        // lost.
        connect(m_manager.get(), &RealtimeManager::phaseChanged, this, &LiveGameSession::onPhase);
        connect(m_manager.get(), &RealtimeManager::events, this, &LiveGameSession::onEvent);
        co_await m_manager->start(streams);
        if (!self)
            co_return;
        announce();
    } catch (...) {
        if (!self)
            co_return;
        m_stateError = true;
        announce();
    }
}

QCoro::Task<> LiveGameSession::refresh() {
    return m_sync.refresh();
}

QCoro::Task<> LiveGameSession::readState() {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    const auto api = m_api;
    // The ids and the loader are copied before the first await, so one read sticks to one game
    // even if a setter runs while it is suspended.
    const QString sessionId = m_record.value(QLatin1String("sessionId")).toString();
    const QString tournamentId = m_record.value(QLatin1String("tournamentId")).toString();
    const auto loader = m_settings.resultLoader;
    try {
        if (!source || !api)
            throw std::runtime_error("the game screen has no token source or configuration");
        const QString token = co_await source->validAccessToken();
        if (!self)
            co_return;
        // Kept even if the state read then fails; pictureUrl gives no address until it is set.
        m_lastToken = token;
        const QJsonObject state = co_await api->state(sessionId, token);
        if (!self)
            co_return;
        const QJsonValue questionValue = state.value(QLatin1String("question"));
        const QJsonObject question = questionValue.toObject();
        // A state without a question leaves the previous one in place, and updateView goes on
        // passing it to the view.
        if (questionValue.isObject())
            m_lastQuestion = question;
        m_answer.follow(question);
        if (state.value(QLatin1String("status")) == QLatin1String("FINISHED")) {
            // Asked for again because the first token may have expired while the state was being
            // read.
            const QString fresh = co_await source->validAccessToken();
            if (!self)
                co_return;
            const QJsonObject result = co_await loadResult(api, loader, tournamentId, fresh);
            if (!self)
                co_return;
            m_result = result;
        }
        // Stored after the result has loaded: if that fails, the earlier state stays and
        // m_stateError is set, so a finished state does not appear without its result.
        m_state = state;
        m_stateError = false;
        m_progressGrid.setProgress(state.value(QLatin1String("progress")));
    } catch (...) {
        if (!self)
            co_return;
        m_stateError = true;
    }
    announce();
}

QCoro::Task<QJsonObject> LiveGameSession::loadResult(std::shared_ptr<GameplayApi> api, ResultLoader loader,
                                                     QString tournamentId, QString token) {
    // One await per statement: g++ 12 miscompiles awaits in the branches of a conditional expression.
    if (loader) {
        QJsonObject result = co_await loader(token);
        co_return result;
    }
    QJsonObject result = co_await api->result(tournamentId, token);
    co_return result;
}

void LiveGameSession::onPhase(RealtimePhase phase) {
    // A repeated phase is ignored. Turning live triggers a read, since events may have passed
    // while the channel was down.
    if (m_lastSeenPhase == phase)
        return;
    m_lastSeenPhase = phase;
    announce();
    if (phase == RealtimePhase::live)
        detached(refresh());
}

void LiveGameSession::onEvent(const RealtimeEvent& event) {
    // The acknowledgement goes first, so that announce already shows the answer's new state and
    // does not wait for the read.
    m_answer.acknowledge(event);
    announce();
    // Every event reads the state, whatever it was about.
    detached(refresh());
}

void LiveGameSession::announce() {
    // Copied before updateView replaces m_view, so that standingsChanged is emitted only when the
    // standings differ. ticked is emitted too, because the countdowns depend on deadlines in the
    // view.
    const QJsonObject standingsBefore = m_view.standingsSource;
    updateView();
    updateRows();
    Q_EMIT changed();
    Q_EMIT ticked();
    if (m_view.standingsSource != standingsBefore)
        Q_EMIT standingsChanged();
}

void LiveGameSession::updateRows() {
    QList<AnswerOptionRow> options = m_view.options;
    const bool locked = m_answer.state() == AnswerUiState::Locked;
    const QString& selected = m_answer.selectedKey();
    for (AnswerOptionRow& row : options) {
        row.selected = !selected.isEmpty() && row.key == selected;
        row.locked = row.selected && locked;
        // Only an accepted answer is announced as such; a late or sealed one is locked all the same.
        if (row.locked && m_answer.accepted())
            row.accessibleName = row.text + QStringLiteral(", ответ принят");
    }
    const QJsonValue instance = m_view.question.value(QLatin1String("questionInstanceId"));
    // A new question resets the models, while a change within the same question, such as a
    // selection, goes through update. Without a question both ids are undefined and compare equal,
    // which also means update.
    if (instance != m_rowsInstance) {
        m_rowsInstance = instance;
        m_optionRows.reset(options);
        m_mediaChipRows.reset(m_view.mediaChips);
    } else {
        m_optionRows.update(options);
        m_mediaChipRows.update(m_view.mediaChips);
    }
}

void LiveGameSession::scheduleTick() {
    QPointer self(this);
    m_settings.ticker->start(m_settings.tickInterval, [self] {
        if (!self)
            return;
        // The next tick is armed before this one runs, so the chain does not depend on what tick
        // does.
        self->scheduleTick();
        self->tick();
    });
}

void LiveGameSession::tick() {
    // Countdowns are computed when read, so this signal is enough to move them without rebuilding
    // the view.
    Q_EMIT ticked();
    m_sync.pollIfStale(m_manager.get(), m_state.has_value(), m_view);
}

void LiveGameSession::select(const QString& optionKey) {
    if (!optionsEnabled() || hasReveal())
        return;
    m_answer.choose(optionKey);
    announce();
}

// Maps a typed key to an option by position, so "б", "b" and "2" pick the second. True means that
// the key names an option; select may still ignore it while options are disabled.
bool LiveGameSession::chooseByKey(const QString& text) {
    const int index = optionIndexForKey(text);
    const QList<QJsonObject> options = json::maps(m_view.questionInUse.value(QLatin1String("answerOptions")));
    if (index < 0 || index >= options.size() || hasReveal())
        return false;
    select(options.at(index).value(QLatin1String("key")).toString());
    return true;
}

void LiveGameSession::submit() {
    // The button and the keyboard send alike: only while the main action is enabled (not after the time is
    // up, not during a reveal).
    const QJsonObject& question = m_view.question;
    // mainActionEnabled covers the phase, the answer state and the time, but not the presence of a
    // state, question or manager. The manager is tested before its phase is read and before send
    // dereferences it.
    if (!m_state || question.isEmpty() || m_answer.selectedKey().isEmpty() || !m_manager ||
        m_manager->phase() != RealtimePhase::live || m_answer.state() != AnswerUiState::Ready ||
        !mainActionEnabled())
        return;
    m_answer.send(*m_manager, question.value(QLatin1String("questionInstanceId")).toString(),
                  m_record.value(QLatin1String("sessionId")).toString());
}

void LiveGameSession::retryNow() {
    // There is no manager until the connection has been opened; a retry then just reads the state.
    if (m_manager)
        m_manager->onForeground();
    detached(refresh());
}

// Derived values.

void LiveGameSession::updateView() {
    // m_view is a snapshot of these three members, so a change to one of them shows in the getters
    // only after this has run.
    m_view = LiveGameView::from(m_state, m_record, m_lastQuestion);
}

RealtimePhase LiveGameSession::phase() const {
    return m_manager ? m_manager->phase() : RealtimePhase::connecting;
}

std::optional<int> LiveGameSession::secondsUntil(const std::optional<QDateTime>& deadline,
                                                 int highest) const {
    if (!deadline)
        return std::nullopt;
    // Until the manager has seen the service's time, the device's clock stands in for it.
    const ServerClock deviceClock(*m_clock);
    // A reference avoids copying the manager's clock, which is why the fallback is a named local
    // that lives as long as the reference.
    const ServerClock& clock = m_manager ? m_manager->serverClock() : deviceClock;
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(clock.remaining(*deadline));
    // The cast drops the fraction, so 4.9 seconds left reads 4, and a deadline in the past reads
    // 0. Clamping happens in 64 bits, before the narrowing to int, so a very distant deadline
    // gives the cap and does not overflow.
    return int(std::clamp<qint64>(left.count(), 0, highest));
}

std::optional<int> LiveGameSession::answerSecondsValue() const {
    // A deadline that is not a valid date-time counts as none, as in the stale-state check.
    return secondsUntil(m_view.answerDeadline, 999);
}

std::optional<int> LiveGameSession::revealSeconds() const {
    return secondsUntil(m_view.revealEnd, 99);
}

QString LiveGameSession::timerAccessibleLabel() const {
    return QStringLiteral("Осталось %1 секунд").arg(answerSeconds());
}

QString LiveGameSession::revealOutcome() const {
    switch (m_view.reveal.outcome) {
    case RevealCard::Outcome::correct:
        return QStringLiteral("correct");
    case RevealCard::Outcome::wrong:
        return QStringLiteral("wrong");
    case RevealCard::Outcome::timeOut:
        break;
    }
    return QStringLiteral("timeOut");
}

QUrl LiveGameSession::pictureUrl() const {
    // Pictures are fetched with the player's token, so none before a state read has obtained one.
    if (m_lastToken.isEmpty() || m_view.picturePath.isEmpty())
        return {};
    // A relative path is completed with the service's base address, while an absolute one stands
    // as it is.
    return m_session->config().apiBaseUrl().resolved(QUrl(m_view.picturePath));
}

QVariantList LiveGameSession::options() const {
    QVariantList options;
    // Taken from the model and not from m_view, because updateRows puts the selection into the
    // model's rows alone.
    for (const AnswerOptionRow& row : m_optionRows.rows()) {
        options.append(QVariantMap{{QStringLiteral("key"), row.key},
                                   {QStringLiteral("text"), row.text},
                                   {QStringLiteral("letter"), row.letter},
                                   {QStringLiteral("selected"), row.selected}});
    }
    return options;
}

// Gathers the snapshot in m_view, the answer's current state and values computed from the clock.
// The label and the enabled flag can therefore change between two announces, simply because time
// passes.
MainActionInput LiveGameSession::mainActionInput() const {
    MainActionInput input;
    input.hasReveal = m_view.hasReveal;
    input.answerState = m_answer.state();
    input.answerAccepted = m_answer.accepted();
    input.timeUp = timeUp();
    input.automaticProgression = m_view.automaticProgression;
    input.lastQuestion = m_view.lastQuestion;
    input.revealSeconds = revealSeconds();
    input.optionSelected = !m_answer.selectedKey().isEmpty();
    input.live = phase() == RealtimePhase::live;
    return input;
}

QString LiveGameSession::mainActionLabel() const {
    return mainAction(mainActionInput()).label;
}

bool LiveGameSession::mainActionEnabled() const {
    return mainAction(mainActionInput()).enabled;
}

} // namespace velmarisa
