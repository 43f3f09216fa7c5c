#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace velmarisa {

// A timer that runs a callback once after a delay; injected so that tests fire it by hand instead of
// waiting for real seconds.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Replaces whatever was pending.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    // True from start until the callback begins or stop is called.
    [[nodiscard]] virtual bool isActive() const = 0;
};

class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto callback = std::exchange(m_onTimeout, {}))
                callback();
        });
    }
    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override {
        m_onTimeout = std::move(onTimeout);
        m_timer.start(delay);
    }
    void stop() override {
        m_timer.stop();
        m_onTimeout = {};
    }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace velmarisa
