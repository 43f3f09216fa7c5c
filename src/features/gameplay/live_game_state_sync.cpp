/*
 * Folds overlapping requests to read the game state into one running loop and polls when the state
 * may be stale. refresh() starts drain() as a shared task or joins the one in flight, and drain()
 * repeats the read while requests have come in meanwhile. pollIfStale() goes through the same
 * refresh().
 */
#include "live_game_state_sync.h"

#include "async/detached.h"
#include "async/shared_task.h"
#include "realtime/realtime_manager.h"

#include <QPointer>

namespace velmarisa {

namespace {
constexpr qint64 kPollGapMs = 5000;
constexpr qint64 kOverdueMs = 2000;
} // namespace

LiveGameStateSync::LiveGameStateSync(const Clock& clock, std::function<QCoro::Task<>()> read, QObject* parent)
    : QObject(parent), m_clock(clock), m_read(std::move(read)) {}

LiveGameStateSync::~LiveGameStateSync() = default;

QCoro::Task<> LiveGameStateSync::refresh() {
    if (m_running) {
        m_again = true;
        const auto running = m_running;
        co_await running->result();
        co_return;
    }
    auto running = std::make_shared<SharedTask<void>>();
    m_running = running;
    QPointer self(this);
    running->run(drain(), [self, running] {
        if (self && self->m_running == running)
            self->m_running.reset();
    });
    co_await running->result();
}

QCoro::Task<> LiveGameStateSync::drain() {
    QPointer self(this);
    do {
        // Cleared before the read, so requests made while it is suspended set it again; three of
        // them still cause one further read.
        m_again = false;
        m_lastStartMs = m_clock.monotonicMs();
        co_await m_read();
        // This object may be destroyed while the read is suspended, and the loop condition reads a
        // member.
        if (!self)
            co_return;
    } while (m_again);
}

void LiveGameStateSync::pollIfStale(const RealtimeManager* manager, bool hasState, const LiveGameView& view) {
    if (!manager || view.finished)
        return;
    if (manager->phase() == RealtimePhase::live && hasState) {
        const std::optional<QDateTime>& deadline = view.staleAfter;
        if (!deadline || manager->serverClock().now() <= deadline->addMSecs(kOverdueMs))
            return;
    }
    // The gap counts from the last read's start: one begun at 10000 ms blocks polling until 15000
    // ms.
    if (m_running || (m_lastStartMs && m_clock.monotonicMs() - *m_lastStartMs < kPollGapMs))
        return;
    detached(refresh());
}

} // namespace velmarisa
