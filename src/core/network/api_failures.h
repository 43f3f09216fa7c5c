#pragma once

#include "network/qa_http_client.h"

#include <QString>

#include <exception>
#include <optional>

namespace velmarisa {

// Base of the failures that an API client raises when the service refuses a request.
class ApiFailure : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "API failure"; }
};

class AuthFailure : public ApiFailure {
public:
    explicit AuthFailure(QString code, std::optional<int> statusCode = std::nullopt)
        : m_code(std::move(code)), m_statusCode(statusCode) {}
    [[nodiscard]] const QString& code() const { return m_code; }
    // Absent when the client itself made the failure.
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    // A refusal after which the stored session cannot be used any more.
    [[nodiscard]] bool invalidatesSession() const;
    [[nodiscard]] const char* what() const noexcept override { return "AuthFailure"; }

private:
    QString m_code;
    std::optional<int> m_statusCode;
};

class CompatibilityFailure : public ApiFailure {
public:
    [[nodiscard]] const char* what() const noexcept override { return "CompatibilityFailure"; }
};

class TournamentFailure : public ApiFailure {
public:
    TournamentFailure(std::optional<int> statusCode, std::optional<QString> code,
                      std::optional<QString> correlationId)
        : m_statusCode(statusCode), m_code(std::move(code)), m_correlationId(std::move(correlationId)) {}

    // The failure of an error answer: the first of the body's "code", "message", "title" that is present
    // decides, and counts only as a non-empty text; a body that is not JSON has no code. The correlation id
    // is "x-correlation-id", else "x-request-id".
    [[nodiscard]] static TournamentFailure fromResponse(int status, const HttpHeaders& headers,
                                                        const QByteArray& body);

    // Absent when the client itself gave up (a catalogue whose cursor repeats).
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    [[nodiscard]] const std::optional<QString>& code() const { return m_code; }
    [[nodiscard]] const std::optional<QString>& correlationId() const { return m_correlationId; }
    // "TournamentFailure(statusCode: 409, code: X, correlationId: Y)"; an absent value reads "null".
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char* what() const noexcept override { return "TournamentFailure"; }

private:
    std::optional<int> m_statusCode;
    std::optional<QString> m_code;
    std::optional<QString> m_correlationId;
};

class GameplayFailure : public ApiFailure {
public:
    [[nodiscard]] const char* what() const noexcept override { return "GameplayFailure"; }
};

class RatingFailure : public ApiFailure {
public:
    [[nodiscard]] const char* what() const noexcept override { return "RatingFailure"; }
};

class PracticeFailure : public ApiFailure {
public:
    explicit PracticeFailure(int statusCode) : m_statusCode(statusCode) {}
    [[nodiscard]] int statusCode() const { return m_statusCode; }
    [[nodiscard]] const char* what() const noexcept override { return "PracticeFailure"; }

private:
    int m_statusCode;
};

// Failures that carry only a service code (product and family areas).
class CodedFailure : public ApiFailure {
public:
    explicit CodedFailure(QString code) : m_code(std::move(code)) {}
    [[nodiscard]] const QString& code() const { return m_code; }

private:
    QString m_code;
};

class ProductFailure : public CodedFailure {
public:
    using CodedFailure::CodedFailure;
    [[nodiscard]] const char* what() const noexcept override { return "ProductFailure"; }
};

class FamilyFailure : public CodedFailure {
public:
    using CodedFailure::CodedFailure;
    [[nodiscard]] const char* what() const noexcept override { return "FamilyFailure"; }
};

class NotificationFailure : public ApiFailure {
public:
    [[nodiscard]] const char* what() const noexcept override { return "NotificationFailure"; }
};

class GuestFailure : public ApiFailure {
public:
    [[nodiscard]] const char* what() const noexcept override { return "GuestFailure"; }
};

} // namespace velmarisa
