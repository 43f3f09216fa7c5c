#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace testing_detail {
template <typename T> struct Waiter {
    QEventLoop loop;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::exception_ptr error;
    bool done = false;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, Waiter<T>* waiter) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            waiter->result = co_await std::move(task);
    } catch (...) {
        waiter->error = std::current_exception();
    }
    waiter->done = true;
    waiter->loop.quit();
}
} // namespace testing_detail

// Runs the event loop until the task ends; returns its value or rethrows its exception.
template <typename T> T awaitTask(QCoro::Task<T> task) {
    testing_detail::Waiter<T> waiter;
    testing_detail::drive(std::move(task), &waiter);
    if (!waiter.done)
        waiter.loop.exec();
    if (waiter.error)
        std::rethrow_exception(waiter.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*waiter.result);
}
