#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace velmarisa {

// JSON from a value that QML handed over: JS values arrive wrapped as QJSValue, undefined as an invalid
// variant; both are unwrapped so that absent stays absent.
[[nodiscard]] QJsonValue jsonFromQml(const QVariant& value);

} // namespace velmarisa
