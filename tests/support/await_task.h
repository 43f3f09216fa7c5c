#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

// Runs the event loop until the task ends and gives its result or rethrows its exception (QCoro's waitFor
// would wait forever on an exception). A task still running after the limit fails the test loudly.
namespace testing {

namespace detail {
template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    QEventLoop loop;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, Outcome<T>* outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->loop.quit();
}
} // namespace detail

template <typename T> T awaitTask(QCoro::Task<T> task, int limitMs = 30000) {
    detail::Outcome<T> outcome;
    detail::drive(std::move(task), &outcome);
    if (!outcome.value && !outcome.error) {
        QTimer::singleShot(limitMs, &outcome.loop, &QEventLoop::quit);
        outcome.loop.exec();
    }
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if (!outcome.value)
        throw std::runtime_error("the task did not finish in time");
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace testing
