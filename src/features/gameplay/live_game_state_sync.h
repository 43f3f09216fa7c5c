#pragma once

#include "live_game_view.h"
#include "time/clock.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace velmarisa {

class RealtimeManager;
template <typename T> class SharedTask;

// When the game's state is read: at most one read at a time, a request during a read makes exactly one more
// read after it, and the state is polled while it may be stale. What a read does is the caller's.
class LiveGameStateSync : public QObject {
    Q_OBJECT

public:
    LiveGameStateSync(const Clock& clock, std::function<QCoro::Task<>()> read, QObject* parent = nullptr);
    ~LiveGameStateSync() override;

    // The coalesced read: resumes once the read that covers this request has finished.
    [[nodiscard]] QCoro::Task<> refresh();
    // A read is running.
    [[nodiscard]] bool refreshing() const { return m_running != nullptr; }
    // The once-a-second check: reads unless the connection is live and the state's deadline (with a grace
    // of two seconds) has not passed, and unless a read runs or began less than five seconds ago. A finished
    // game, or one without a connection yet, is not polled.
    void pollIfStale(const RealtimeManager* manager, bool hasState, const LiveGameView& view);

private:
    QCoro::Task<> drain();

    const Clock& m_clock;
    std::function<QCoro::Task<>()> m_read;
    std::shared_ptr<SharedTask<void>> m_running;
    bool m_again = false;
    std::optional<qint64> m_lastStartMs;
};

} // namespace velmarisa
