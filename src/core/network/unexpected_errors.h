#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

namespace velmarisa {

// Errors that are not a refusal by the service; screens treat every one of them as a network problem.
class UnexpectedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No answer: connection refused, name resolution, TLS, connection closed.
class TransportError : public UnexpectedError {
public:
    TransportError(QNetworkReply::NetworkError code, const QString& message);
    [[nodiscard]] QNetworkReply::NetworkError code() const { return m_code; }
    // The kind of transport failure, e.g. "ConnectionRefusedError"; the "errorType" of diagnostics.
    [[nodiscard]] QString typeName() const;

private:
    QNetworkReply::NetworkError m_code;
};

// The caller stopped waiting; the request itself may still complete.
class TimeoutError : public UnexpectedError {
public:
    TimeoutError() : UnexpectedError("request timed out") {}
};

// An answer that is not JSON, or not of the expected shape.
class DecodeError : public UnexpectedError {
public:
    using UnexpectedError::UnexpectedError;
};

// Text that cannot be parsed at all: not JSON, or not a date-time.
class FormatError : public DecodeError {
public:
    using DecodeError::DecodeError;
};

// Parsed data of the wrong shape: a missing value, or a value of another type than expected.
class TypeError : public DecodeError {
public:
    using DecodeError::DecodeError;
};

} // namespace velmarisa
