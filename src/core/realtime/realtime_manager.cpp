/*
 * Keeps one realtime connection going for a list of streams and passes their events on in sequence
 * order. connectTransport opens a fresh transport and authenticates; the replies then drive the
 * rest through handle, from the subscription with the current cursors to the live phase. A gap in
 * a stream leads to a new subscription from its last cursor, and a lost connection to a timed new
 * connectTransport. Slots and awaits can stop or destroy the manager, so code that goes on after
 * them first checks that it still exists and is still wanted.
 */
#include "realtime_manager.h"

#include "async/detached.h"
#include "diagnostics/qa_diagnostics.h"
#include "diagnostics/qa_error_handlers.h"
#include "network/request_id.h"
#include "time/iso_date_time.h"

#include <QPointer>

namespace velmarisa {

namespace {

const QString authenticatedType = QStringLiteral("connection.authenticated");
const QString subscribedType = QStringLiteral("stream.subscribed");
const QString snapshotType = QStringLiteral("stream.snapshot");

// Transports are released from the event loop: the last reference may go inside one of their own signals.
std::shared_ptr<RealtimeTransport> adopt(std::unique_ptr<RealtimeTransport> transport) {
    return {transport.release(), [](RealtimeTransport* gone) {
                if (gone)
                    gone->deleteLater();
            }};
}

} // namespace

// tokenSource is kept by address and must outlive the manager. A clock and a reconnect timer are
// required in the settings, while a null cursor store is replaced by a private one whose cursors
// are then not shared with another manager.
RealtimeManager::RealtimeManager(QString ownerKey, std::shared_ptr<MemoryRealtimeCursorStore> cursorStore,
                                 AccessTokenProvider& tokenSource, QUrl webSocketUrl,
                                 RealtimeManagerSettings settings, QObject* parent)
    : QObject(parent), m_ownerKey(std::move(ownerKey)), m_cursorStore(std::move(cursorStore)),
      m_tokenSource(&tokenSource), m_webSocketUrl(std::move(webSocketUrl)),
      m_transportFactory(std::move(settings.transportFactory)), m_clock(settings.clock),
      m_random(std::move(settings.random)), m_reconnectTimer(std::move(settings.reconnectTimer)),
      m_serverClock(*m_clock) {
    if (!m_cursorStore)
        m_cursorStore = std::make_shared<MemoryRealtimeCursorStore>();
}

RealtimeManager::~RealtimeManager() {
    // The same steps as in stop, but no phase is announced, as the object is going away. A
    // connectTransport that is still suspended finds its QPointer empty when it resumes.
    m_stopped = true;
    m_reconnectTimer->stop();
    cancelSubscription();
    if (m_transport)
        m_transport->close();
}

QCoro::Task<> RealtimeManager::start(QStringList streamIds) {
    m_stopped = false;
    streamIds.removeDuplicates();
    // Streams known to the store go on from their saved sequence and new ones from 0: with 41
    // saved, the next event accepted is 42.
    const QHash<QString, qint64> saved = m_cursorStore->load(m_ownerKey);
    m_cursors.clear();
    for (const QString& streamId : std::as_const(streamIds))
        m_cursors.append({streamId, saved.value(streamId, 0)});
    QaDiagnostics::event(QStringLiteral("realtime.start"),
                         {{QStringLiteral("streamCount"), m_cursors.size()},
                          {QStringLiteral("streamIds"), streamIds.join(QLatin1Char(','))}});
    co_await connectTransport();
}

void RealtimeManager::stop() {
    m_stopped = true;
    m_reconnectTimer->stop();
    cancelSubscription();
    // Taken out of the member before it is closed, so anything the close sets off finds no
    // transport to send on.
    if (const auto transport = std::exchange(m_transport, nullptr))
        transport->close();
    setPhase(RealtimePhase::disconnected);
    QaDiagnostics::event(QStringLiteral("realtime.disconnected"));
}

void RealtimeManager::onForeground() {
    QaDiagnostics::event(QStringLiteral("app.resumed"),
                         {{QStringLiteral("realtimePhase"), realtimePhaseName(m_phase)}});
    // An attempt still under way is replaced as well, with no delay. If a back-off is already
    // pending, or the manager is stopped, lost changes nothing.
    if (m_phase != RealtimePhase::live)
        lost(true);
}

void RealtimeManager::submitAnswer(const QJsonObject& action, const QString& questionInstanceId,
                                   const QString& requestId, const QString& sessionId) {
    QaDiagnostics::event(QStringLiteral("game.answer_submit"),
                         {{QStringLiteral("sessionId"), sessionId},
                          {QStringLiteral("questionInstanceId"), questionInstanceId}});
    // Without a transport the answer is logged but neither sent nor kept. The request id comes
    // from the caller, unlike in sendOwn, so an answer can be submitted again under the same id.
    if (!m_transport)
        return;
    m_transport->send(
        realtime::encode(realtime::envelope(QStringLiteral("game.answer.submit"), requestId,
                                            realtime::answerPayload(sessionId, questionInstanceId, action))));
}

QCoro::Task<> RealtimeManager::connectTransport() {
    if (m_stopped)
        co_return;
    // The coroutine's frame can outlive the manager. After each signal or await this pointer has
    // to be tested before a member is touched.
    QPointer self(this);
    setPhase(m_attempt > 0 ? RealtimePhase::reconnecting : RealtimePhase::connecting);
    if (!self || m_stopped)
        co_return;

    // This local reference keeps the transport alive across the awaits, even when a newer attempt
    // replaces m_transport meanwhile.
    const std::shared_ptr<RealtimeTransport> transport = adopt(m_transportFactory());
    // The old transport is no longer heard when it is closed, so its last signals cannot pass for
    // a loss of the new one.
    cancelSubscription();
    if (const auto previous = std::exchange(m_transport, transport))
        previous->close();
    // Listening before the socket opens: nothing may arrive unheard between the open and our resumption.
    listen(transport.get());

    try {
        co_await transport->connect(m_webSocketUrl);
        if (!self || !carries(transport.get())) {
            transport->close();
            co_return;
        }
        QaDiagnostics::event(QStringLiteral("realtime.connected"));
        setPhase(RealtimePhase::authenticating);
        if (!self || !carries(transport.get()))
            co_return;
        // Asked for anew on each attempt. A failure here ends in the catch below, like a failed
        // open, and leads to a reconnection.
        const QString token = co_await m_tokenSource->validAccessToken();
        if (!self || !carries(transport.get()))
            co_return;
        sendOwn(QStringLiteral("connection.auth"), realtime::authPayload(token));
    } catch (...) {
        // A superseded or stopped attempt fails quietly: its replacement is already under way.
        if (!self || !carries(transport.get()))
            co_return;
        QaDiagnostics::event(QStringLiteral("realtime.connect_error"),
                             {{QStringLiteral("errorType"), errorTypeName(std::current_exception())}});
        lost();
    }
}

// The lambdas hold the transport as a plain pointer, which also serves to recognise it. A counted
// reference would sit inside the transport's own connections and keep it alive.
void RealtimeManager::listen(RealtimeTransport* transport) {
    m_subscription = {
        QObject::connect(transport, &RealtimeTransport::messages, this,
                         [this, transport](const QJsonObject& message) {
                             if (carries(transport))
                                 handle(transport, message);
                         }),
        QObject::connect(transport, &RealtimeTransport::failed, this,
                         [this, transport] {
                             if (carries(transport))
                                 lost();
                         }),
    };
}

void RealtimeManager::cancelSubscription() {
    for (const QMetaObject::Connection& connection : std::as_const(m_subscription))
        QObject::disconnect(connection);
    m_subscription.clear();
}

void RealtimeManager::handle(RealtimeTransport* carrier, const QJsonObject& message) {
    // A stamp that cannot be read discards the whole message. A missing one does not: control
    // messages work without it, a snapshot then just moves the cursor, and an event is dropped by
    // handleEvent.
    const QJsonValue serverTime = message.value(QLatin1String("serverTime"));
    const bool stamped = serverTime.isString();
    if (stamped) {
        const std::optional<qint64> stampedMs = parseIsoDateTimeMsecs(serverTime.toString());
        if (!stampedMs)
            return;
        // The service stamps each message as it sends it; the receipt time stands for both ends.
        const QDateTime receivedAt = m_clock->now();
        m_serverClock.observe(QDateTime::fromMSecsSinceEpoch(*stampedMs, Qt::UTC), receivedAt, receivedAt);
    }

    const QJsonValue typeValue = message.value(QLatin1String("type"));
    const std::optional<QString> type =
        typeValue.isString() ? std::optional(typeValue.toString()) : std::nullopt;
    // An empty type equals none of the names, so a message without one falls through to
    // handleEvent, which drops it.
    if (type == authenticatedType)
        handleAuthenticated();
    else if (type == subscribedType)
        handleSubscribed();
    else if (type == snapshotType)
        handleSnapshot(carrier, message, stamped);
    else
        handleEvent(carrier, message, type, stamped);
}

void RealtimeManager::handleAuthenticated() {
    QPointer self(this);
    setPhase(RealtimePhase::subscribing);
    if (!self || m_stopped)
        return;
    QStringList streamIds;
    // The cursors are read at this moment, not at the start, so after a reconnection the service
    // is asked for what follows the last accepted events.
    for (const StreamCursor& cursor : std::as_const(m_cursors))
        streamIds.append(cursor.streamId);
    QaDiagnostics::event(QStringLiteral("realtime.subscribe"),
                         {{QStringLiteral("streams"), streamIds.join(QLatin1Char(','))}});
    sendOwn(QStringLiteral("stream.subscribe"), realtime::subscribePayload(m_cursors));
}

void RealtimeManager::handleSubscribed() {
    // Reset here and not when the socket opens: a service that accepts connections but then fails
    // to subscribe them still meets a growing back-off. After a gap, this reply also ends the
    // recovering phase.
    m_attempt = 0;
    QaDiagnostics::event(QStringLiteral("realtime.live"));
    setPhase(RealtimePhase::live);
}

void RealtimeManager::handleSnapshot(RealtimeTransport* carrier, const QJsonObject& message, bool stamped) {
    const QJsonValue streamId = message.value(QLatin1String("streamId"));
    const std::optional<qint64> baseSequence =
        realtime::wholeNumber(message.value(QLatin1String("baseSequence")));
    if (!streamId.isString() || !baseSequence)
        return;
    // The snapshot is the whole state at its base: later events are taken from there, even when that
    // goes back behind events already delivered.
    setCursor(streamId.toString(), *baseSequence);
    // The cursor has moved by now, so an unstamped snapshot still counts as the new base although
    // it is not delivered.
    if (!stamped)
        return;
    QaDiagnostics::event(QStringLiteral("realtime.snapshot"), {{QStringLiteral("streamId"), streamId},
                                                               {QStringLiteral("sequence"), *baseSequence}});

    QPointer self(this);
    const QJsonValue payload = message.value(QLatin1String("payload"));
    // A payload that is not an object is not delivered, but the phase changes all the same.
    if (payload.isObject()) {
        Q_EMIT events({streamId.toString(), *baseSequence, snapshotType, payload.toObject()});
        if (!self || !carries(carrier))
            return;
    }
    setPhase(RealtimePhase::recovering);
}

void RealtimeManager::handleEvent(RealtimeTransport* carrier, const QJsonObject& message,
                                  const std::optional<QString>& type, bool stamped) {
    const QJsonValue streamId = message.value(QLatin1String("streamId"));
    const std::optional<qint64> sequence = realtime::wholeNumber(message.value(QLatin1String("sequence")));
    const QJsonValue payload = message.value(QLatin1String("payload"));
    // An incomplete message leaves the cursor alone. If it held an event, the next one in that
    // stream shows up as a gap and brings a replay.
    if (!streamId.isString() || !sequence || !payload.isObject() || !type || !stamped)
        return;

    const QString stream = streamId.toString();
    // With the cursor at 7, event 8 is delivered, 7 or lower is ignored, and 10 asks for a replay
    // after 7.
    const qint64 cursor = cursorOf(stream);
    if (*sequence <= cursor)
        return; // a duplicate or an old event, already delivered
    if (*sequence > cursor + 1) {
        // Not kept: the replay brings it again, after the missing ones.
        recover(stream, cursor);
        return;
    }
    // Moved before the signal, so if a slot sets off a new subscription, this event already counts
    // as accepted and is not delivered twice.
    setCursor(stream, *sequence);
    QPointer self(this);
    Q_EMIT events({stream, *sequence, *type, payload.toObject()});
    // The acknowledgement goes out after the slots have run, and not at all if they ended the
    // connection that brought the event.
    if (!self || !carries(carrier))
        return;
    m_transport->send(m_acks.ack(uniqueTimestampMicros(*m_clock), m_random(realtime::requestIdRandomMax),
                                 stream, *sequence));
}

void RealtimeManager::recover(const QString& streamId, qint64 cursor) {
    QPointer self(this);
    setPhase(RealtimePhase::recovering);
    if (!self || m_stopped)
        return;
    // Names just the stream with the gap. The cursor has not moved, so the events that follow are
    // accepted from the first missing one on.
    sendOwn(QStringLiteral("stream.subscribe"), realtime::subscribePayload({{streamId, cursor}}));
    QaDiagnostics::event(QStringLiteral("realtime.replay"),
                         {{QStringLiteral("streamId"), streamId}, {QStringLiteral("afterSequence"), cursor}});
}

void RealtimeManager::lost(bool immediate) {
    if (m_stopped || m_reconnectTimer->isActive())
        return; // a pending back-off is never shortened
    QPointer self(this);
    // Announced before anything is scheduled, so a slot that calls stop leaves no timer running.
    setPhase(RealtimePhase::reconnecting);
    if (!self || m_stopped)
        return;
    // The old count sets the cap and the new one is logged: the first loss uses the cap for 0 and
    // reports attempt 1. An immediate reconnection counts too.
    const int previousAttempts = m_attempt++;
    const auto cap = realtime::reconnectBackoffCap(previousAttempts);
    // Full jitter, so that clients dropped together do not come back together.
    const qint64 delayMs = immediate ? 0 : m_random(static_cast<quint32>(cap.count()));
    QaDiagnostics::event(QStringLiteral("realtime.reconnect_scheduled"),
                         {{QStringLiteral("attempt"), m_attempt}, {QStringLiteral("delayMs"), delayMs}});
    // The callback holds a bare this; the destructor stops the timer, which keeps it from running
    // on a destroyed manager.
    m_reconnectTimer->start(std::chrono::milliseconds(delayMs), [this] { detached(connectTransport()); });
}

void RealtimeManager::setPhase(RealtimePhase phase) {
    if (m_phase == phase)
        return;
    // Stored before the signal, so slots see the new phase. They may also stop or destroy the
    // manager, hence the checks after calls to setPhase.
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

void RealtimeManager::sendOwn(const QString& type, const QJsonObject& payload) {
    if (!m_transport)
        return;
    m_transport->send(realtime::encode(realtime::envelope(type, nextRequestId(), payload)));
}

QString RealtimeManager::nextRequestId() {
    // The time stamp alone does not repeat within this process; the random part helps to tell
    // apart clients that send in the same microsecond.
    return realtime::requestId(uniqueTimestampMicros(*m_clock), m_random(realtime::requestIdRandomMax));
}

qint64 RealtimeManager::cursorOf(const QString& streamId) const {
    for (const StreamCursor& cursor : m_cursors) {
        if (cursor.streamId == streamId)
            return cursor.sequence;
    }
    // An unlisted stream counts as having accepted nothing: its event 1 is delivered, and a higher
    // one is treated as a gap.
    return 0;
}

void RealtimeManager::setCursor(const QString& streamId, qint64 sequence) {
    auto found = std::find_if(m_cursors.begin(), m_cursors.end(),
                              [&](const StreamCursor& cursor) { return cursor.streamId == streamId; });
    // A stream first seen in a message joins the list, and so the next full subscription. The
    // store is updated with each change, so a later start with the same owner and store resumes
    // from here.
    if (found == m_cursors.end())
        m_cursors.append({streamId, sequence});
    else
        found->sequence = sequence;
    m_cursorStore->save(m_ownerKey, streamId, sequence);
}

} // namespace velmarisa
