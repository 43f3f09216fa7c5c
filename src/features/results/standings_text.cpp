/*
 * Decides by JSON type alone whether a value is printable; callers supply their own placeholder,
 * such as a dash, for nullopt.
 */
#include "standings_text.h"

#include "json/readers.h"

namespace velmarisa {

std::optional<QString> standingsText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double:
    case QJsonValue::String:
    case QJsonValue::Bool:
        return json::textForm(value);
    default:
        return std::nullopt;
    }
}

} // namespace velmarisa
