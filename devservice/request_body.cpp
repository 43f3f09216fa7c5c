/*
 * Parses a request body into one JSON object and hands out checked fields, keeping a failure
 * instead of throwing. A getter whose field is missing or mistyped still returns an empty or
 * default value, so a handler can read several fields in a row but must check ok() before acting
 * on them. A nested object read through a second instance has its own failure, which needs its own
 * check.
 */
#include "request_body.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace devservice {

RequestBody::RequestBody(const Call& call) {
    const QByteArray contentType = call.header("content-type").value_or(QByteArray()).trimmed().toLower();
    // Parameters are accepted, as in "application/json; charset=utf-8". The semicolon in the
    // prefix keeps out longer type names such as "application/jsonp".
    if (contentType != "application/json" && !contentType.startsWith("application/json;")) {
        fail(415, QStringLiteral("UNSUPPORTED_MEDIA_TYPE"),
             QStringLiteral("content-type must be application/json"));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(call.request.body(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        fail(400, QStringLiteral("INVALID_JSON"), QStringLiteral("the body must be one JSON object"));
        return;
    }
    m_object = document.object();
}

RequestBody::RequestBody(const QJsonObject& object, QString path)
    : m_object(object), m_path(std::move(path)) {}

Reply RequestBody::failure() const {
    return m_failure.value_or(Reply::error(400, QStringLiteral("INVALID_REQUEST")));
}

void RequestBody::fail(int status, const QString& code, const QString& message) {
    // Later calls change nothing, so the order in which a handler reads its fields decides which
    // problem is reported.
    if (!m_failure)
        m_failure = Reply::error(status, code, message);
}

void RequestBody::invalid(const QString& message) {
    fail(400, QStringLiteral("INVALID_REQUEST"), message);
}

QString RequestBody::name(const QString& key) const {
    // With path "device" and key "id" the message names "device.id".
    return m_path.isEmpty() ? key : m_path + u'.' + key;
}

QJsonValue RequestBody::required(const QString& key) {
    const QJsonValue value = m_object.value(key);
    // An explicit JSON null is not undefined: it passes here and is then refused by the caller's
    // type check.
    if (value.isUndefined())
        invalid(name(key) + QStringLiteral(" is required"));
    return value;
}

QString RequestBody::text(const QString& key) {
    const QJsonValue value = required(key);
    if (value.isUndefined())
        return {};
    if (!value.isString())
        invalid(name(key) + QStringLiteral(" must be a string"));
    return value.toString();
}

std::optional<QString> RequestBody::optionalText(const QString& key) {
    if (!m_object.contains(key))
        return std::nullopt;
    return text(key);
}

void RequestBody::literal(const QString& key, const QString& expected) {
    const QString value = text(key);
    // ok() covers the whole body, so the comparison is skipped after any earlier failure.
    if (ok() && value != expected)
        invalid(name(key) + QStringLiteral(" must be \"") + expected + u'"');
}

bool RequestBody::boolean(const QString& key) {
    const QJsonValue value = required(key);
    if (!value.isUndefined() && !value.isBool())
        invalid(name(key) + QStringLiteral(" must be a boolean"));
    return value.toBool();
}

QJsonObject RequestBody::object(const QString& key) {
    const QJsonValue value = required(key);
    if (!value.isUndefined() && !value.isObject())
        invalid(name(key) + QStringLiteral(" must be an object"));
    return value.toObject();
}

QString RequestBody::matching(const QString& key, const QString& pattern) {
    const QString value = text(key);
    // The group makes both anchors bind the whole pattern: without it, "a|b" would accept "ax",
    // since \A would belong to the first branch alone. \z also refuses a trailing newline, which $
    // would let through.
    if (ok() && !QRegularExpression(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z"))
                     .match(value)
                     .hasMatch())
        invalid(name(key) + QStringLiteral(" has the wrong form"));
    return value;
}

void RequestBody::allowOnly(std::initializer_list<QString> allowed) {
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            invalid(QStringLiteral("unexpected key ") + name(it.key()));
            return;
        }
    }
}

} // namespace devservice
