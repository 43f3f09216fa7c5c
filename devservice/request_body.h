#pragma once

#include "dev_router.h"

#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <optional>

namespace devservice {

// Strict reader of a JSON request body. The first problem found is kept and becomes the 400 reply, so a
// client that sends a wrong key, a wrong type or a missing field learns which one.
class RequestBody {
public:
    // Requires a JSON content type and a body that is one JSON object.
    explicit RequestBody(const Call& call);
    // For a nested object such as the device record; problems are reported with `path` as prefix.
    RequestBody(const QJsonObject& object, QString path);

    [[nodiscard]] bool ok() const { return !m_failure.has_value(); }
    [[nodiscard]] Reply failure() const;
    // Marks the body as refused with a code other than INVALID_REQUEST.
    void fail(int status, const QString& code, const QString& message);

    // Present and a JSON string (empty allowed).
    QString text(const QString& key);
    // Absent, or a JSON string.
    std::optional<QString> optionalText(const QString& key);
    // Present and equal to `expected`.
    void literal(const QString& key, const QString& expected);
    bool boolean(const QString& key);
    QJsonObject object(const QString& key);
    // Present and a string matching `pattern` in full.
    QString matching(const QString& key, const QString& pattern);
    // Any key outside `allowed` is refused.
    void allowOnly(std::initializer_list<QString> allowed);

    [[nodiscard]] const QJsonObject& json() const { return m_object; }

private:
    void invalid(const QString& message);
    [[nodiscard]] QString name(const QString& key) const;
    QJsonValue required(const QString& key);

    QJsonObject m_object;
    QString m_path;
    std::optional<Reply> m_failure;
};

} // namespace devservice
