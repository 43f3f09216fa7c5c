#pragma once

#include "io_realtime_transport.h"
#include "network/access_token_provider.h"
#include "realtime_cursor_store.h"
#include "realtime_event.h"
#include "realtime_phase.h"
#include "realtime_protocol.h"
#include "realtime_transport.h"
#include "server_clock.h"
#include "time/clock.h"
#include "time/one_shot_timer.h"

#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>

namespace velmarisa {

// What the manager is built from besides its owner, store, token source and address; the defaults are
// production's, tests replace them.
struct RealtimeManagerSettings {
    RealtimeTransportFactory transportFactory = IoRealtimeTransport::factory();
    const Clock* clock = &SystemClock::instance();
    realtime::RandomSource random = realtime::secureRandom();
    std::unique_ptr<OneShotTimer> reconnectTimer = std::make_unique<QtOneShotTimer>();
};

// The realtime connection of one screen: authenticates, subscribes to the given streams, delivers each
// stream's events once and in order (acknowledging each), replays gaps from the cursor, keeps the server
// clock, reconnects with jittered exponential back-off, and sends the player's answers.
// Everything runs on the UI thread; a step that resumes after waiting continues only while its transport
// is still the current one and the manager has not been stopped.
class RealtimeManager : public QObject {
    Q_OBJECT
    /// Where the connection stands.
    Q_PROPERTY(velmarisa::RealtimePhase phase READ phase NOTIFY phaseChanged)

public:
    RealtimeManager(QString ownerKey, std::shared_ptr<MemoryRealtimeCursorStore> cursorStore,
                    AccessTokenProvider& tokenSource, QUrl webSocketUrl,
                    RealtimeManagerSettings settings = {}, QObject* parent = nullptr);
    // Closes the socket quietly; a screen calls stop first.
    ~RealtimeManager() override;

    // Connects for these streams, from their saved cursors. Completes once the first attempt has sent its
    // authentication or has failed; a failure only schedules a reconnection.
    [[nodiscard]] QCoro::Task<> start(QStringList streamIds);
    // Ends everything: no reconnection, no more events, the socket closed, phase disconnected.
    void stop();
    // The application is in the foreground again: reconnect at once unless live or a back-off is pending.
    void onForeground();
    // Sends the player's answer on the current socket; nothing without one (no queue, no retry).
    void submitAnswer(const QJsonObject& action, const QString& questionInstanceId, const QString& requestId,
                      const QString& sessionId);

    [[nodiscard]] RealtimePhase phase() const { return m_phase; }
    [[nodiscard]] const ServerClock& serverClock() const { return m_serverClock; }
    // The streams with their last accepted sequences, in subscription order.
    [[nodiscard]] const QList<StreamCursor>& cursors() const { return m_cursors; }
    // Reconnections scheduled since the connection was last live.
    [[nodiscard]] int attempt() const { return m_attempt; }
    [[nodiscard]] const QString& ownerKey() const { return m_ownerKey; }

Q_SIGNALS:
    void phaseChanged(velmarisa::RealtimePhase phase);
    // One event, in stream order, exactly once; nothing is kept for listeners that connect later.
    void events(const velmarisa::RealtimeEvent& event);

private:
    [[nodiscard]] QCoro::Task<> connectTransport();
    void listen(RealtimeTransport* transport);
    void cancelSubscription();
    void handle(RealtimeTransport* carrier, const QJsonObject& message);
    void handleAuthenticated();
    void handleSubscribed();
    // stamped: the message carried a readable serverTime. type: none unless the message's type is a text.
    void handleSnapshot(RealtimeTransport* carrier, const QJsonObject& message, bool stamped);
    void handleEvent(RealtimeTransport* carrier, const QJsonObject& message,
                     const std::optional<QString>& type, bool stamped);
    void recover(const QString& streamId, qint64 cursor);
    void lost(bool immediate = false);
    void setPhase(RealtimePhase phase);
    void sendOwn(const QString& type, const QJsonObject& payload);
    [[nodiscard]] QString nextRequestId();
    [[nodiscard]] qint64 cursorOf(const QString& streamId) const;
    void setCursor(const QString& streamId, qint64 sequence);
    [[nodiscard]] bool carries(const RealtimeTransport* transport) const {
        return !m_stopped && m_transport.get() == transport;
    }

    QString m_ownerKey;
    std::shared_ptr<MemoryRealtimeCursorStore> m_cursorStore;
    AccessTokenProvider* m_tokenSource;
    QUrl m_webSocketUrl;
    RealtimeTransportFactory m_transportFactory;
    const Clock* m_clock;
    realtime::RandomSource m_random;
    std::unique_ptr<OneShotTimer> m_reconnectTimer;

    ServerClock m_serverClock;
    realtime::AckWriter m_acks;
    QList<StreamCursor> m_cursors;
    std::shared_ptr<RealtimeTransport> m_transport;
    QList<QMetaObject::Connection> m_subscription;
    int m_attempt = 0;
    bool m_stopped = true;
    RealtimePhase m_phase = RealtimePhase::disconnected;
};

} // namespace velmarisa
