#pragma once

#include "async/settlement.h"
#include "network/unexpected_errors.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace velmarisa {

// Fails the caller with TimeoutError when the task has not finished in time. The task itself keeps running
// to its end (a request is not cancelled); its late result is dropped.
template <typename T> QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds timeout) {
    struct Outcome {
        detail::Settlement notifier;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    [](QCoro::Task<T> inner, std::shared_ptr<Outcome> shared) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                shared->value = true;
            } else {
                shared->value = co_await std::move(inner);
            }
        } catch (...) {
            shared->error = std::current_exception();
        }
        Q_EMIT shared->notifier.settled();
    }(std::move(task), outcome);

    if (!outcome->value && !outcome->error) {
        const auto result = co_await qCoro(&outcome->notifier, &detail::Settlement::settled, timeout);
        if (!result)
            throw TimeoutError();
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) {
        std::optional<T>& value = outcome->value;
        if (!value)
            throw std::logic_error("an operation under a time limit ended without a value or an error");
        co_return std::move(*value);
    }
}

} // namespace velmarisa
