#pragma once

#include "time/one_shot_timer.h"

// A one-shot timer that fires only when the test says so, remembering the delay it was started with.
class ManualTimer final : public velmarisa::OneShotTimer {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override {
        m_delay = delay;
        m_onTimeout = std::move(onTimeout);
        m_active = true;
    }
    void stop() override {
        m_active = false;
        m_onTimeout = {};
    }
    [[nodiscard]] bool isActive() const override { return m_active; }
    [[nodiscard]] std::chrono::milliseconds delay() const { return m_delay; }

    // Runs the pending callback as the real timer would; false when nothing was pending.
    bool fire() {
        if (!m_active)
            return false;
        m_active = false;
        if (auto callback = std::exchange(m_onTimeout, {}))
            callback();
        return true;
    }

private:
    std::chrono::milliseconds m_delay{-1};
    std::function<void()> m_onTimeout;
    bool m_active = false;
};
