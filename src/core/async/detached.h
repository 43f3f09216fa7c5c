#pragma once

#include "diagnostics/qa_error_handlers.h"

#include <QCoro/QCoroTask>

namespace velmarisa {

// Starts a coroutine whose result nobody awaits. An exception it lets escape is reported, not lost.
template <typename T> void detached(QCoro::Task<T> task) {
    [](QCoro::Task<T> inner) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            reportUnhandledAsyncError(std::current_exception());
        }
    }(std::move(task));
}

} // namespace velmarisa
