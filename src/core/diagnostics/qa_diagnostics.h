#pragma once

#include "config/app_config.h"
#include "json/ordered_json.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

namespace velmarisa {

// Ordered event fields: text, whole numbers or null (nested values pass through unchanged).
using DiagnosticFields = json::OrderedFields;

// The quality-assurance event log: one redacted JSON line per event, in development and staging only.
class QaDiagnostics {
public:
    using Sink = std::function<void(const QString& line)>;

    // Decides once whether events are written, then logs app.configure.
    static void configure(const AppConfig& config);

    static void event(const QString& name, const DiagnosticFields& fields = {}) {
        if (!s_enabled)
            return;
        write(name, fields);
    }

    [[nodiscard]] static bool enabled() { return s_enabled; }
    // The "code" of a JSON error body when it is text; none for anything else.
    [[nodiscard]] static std::optional<QString> errorCode(const QByteArray& body);
    // The path of a request address, without scheme, host, query or fragment.
    [[nodiscard]] static QString route(const QUrl& url);
    // The event as the single JSON line that the sink receives.
    [[nodiscard]] static QString encode(const QString& name, const DiagnosticFields& fields = {});

    // Where lines go; the platform's developer log unless replaced. Returns the previous sink.
    static Sink setSink(Sink sink);

private:
    static void write(const QString& name, const DiagnosticFields& fields);
    static inline bool s_enabled = false;
};

} // namespace velmarisa
