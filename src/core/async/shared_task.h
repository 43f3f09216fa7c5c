#pragma once

#include "async/settlement.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace velmarisa {

// One running operation whose outcome any number of callers await: each gets the same value or the same
// exception. A QCoro::Task can be awaited only once, so single-flight operations share one of these.
template <typename T> class SharedTask : public std::enable_shared_from_this<SharedTask<T>> {
public:
    // Runs the task at once. onSettled is called as soon as the outcome is known, before any awaiting
    // caller resumes, so an owner can forget the operation exactly when it ends.
    void run(QCoro::Task<T> task, std::function<void()> onSettled = {}) {
        m_onSettled = std::move(onSettled);
        [](QCoro::Task<T> inner, std::shared_ptr<SharedTask> self) -> QCoro::Task<> {
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await std::move(inner);
                    self->m_value = true;
                } else {
                    self->m_value = co_await std::move(inner);
                }
            } catch (...) {
                self->m_error = std::current_exception();
            }
            if (auto onSettled = std::exchange(self->m_onSettled, {}))
                onSettled();
            Q_EMIT self->m_notifier.settled();
        }(std::move(task), this->shared_from_this());
    }

    [[nodiscard]] bool isSettled() const { return m_value.has_value() || m_error != nullptr; }

    // The shared outcome; may be called before or after the operation ends.
    [[nodiscard]] QCoro::Task<T> result() {
        const std::shared_ptr<SharedTask> self = this->shared_from_this();
        if (!self->isSettled())
            co_await qCoro(&self->m_notifier, &detail::Settlement::settled);
        if (self->m_error)
            std::rethrow_exception(self->m_error);
        if constexpr (!std::is_void_v<T>) {
            const auto& value = self->m_value;
            if (!value)
                throw std::logic_error("a shared task settled without a value or an error");
            co_return T(*value); // a copy for each caller: QCoro moves from what co_return names
        }
    }

private:
    detail::Settlement m_notifier;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> m_value;
    std::exception_ptr m_error;
    std::function<void()> m_onSettled;
};

} // namespace velmarisa
