#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

namespace velmarisa {

// Awaits one of several requests sent together. A failure is kept in `failure` (unless an earlier one is)
// and gives T{}, so that a load awaits every request it sent before any failure counts: none is then left
// running on objects the caller may already have let go.
template <typename T>
QCoro::Task<T> keepingFirstFailure(QCoro::Task<T> request, std::exception_ptr* failure) {
    try {
        T value = co_await std::move(request);
        co_return value;
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return T{};
}

} // namespace velmarisa
