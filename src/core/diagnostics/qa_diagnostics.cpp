/*
 * Turns named events into single JSON lines and hands them to a replaceable sink. An event passes
 * the enabled flag, then write encodes it and calls the sink; redaction happens during encoding,
 * so a replaced sink receives redacted text too. The flag and the sink are shared by the whole
 * process, and events logged before configure are dropped because the flag starts as false.
 */
#include "qa_diagnostics.h"

#include "json/ordered_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcQa, "velmarisa.qa")

namespace velmarisa {

namespace {

// Matches by substring on the lower-cased key, so "userEmail" is caught by "email"; words added
// here must be lower case. Only the key is examined, not the value.
bool isSensitiveKey(const QString& key) {
    static const QStringList words{"password",    "accesstoken",  "refreshtoken",  "authorization",
                                   "cookie",      "secret",       "email",         "phone",
                                   "dateofbirth", "paymenttoken", "identitytoken", "authorizationcode",
                                   "nonce"};
    const QString lower = key.toLower();
    for (const auto& word : words) {
        if (lower.contains(word))
            return true;
    }
    return false;
}

// Scheme, host and the port only when it is not the scheme's default.
QString origin(const QUrl& url) {
    QString host = url.host();
    // QUrl::host gives an IPv6 address without its brackets. They are put back so that the port
    // stays distinct: "::1" with port 8080 becomes "[::1]:8080".
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString text = url.scheme() + QStringLiteral("://") + host;
    // For a scheme other than these two the default is -1, so an explicit port is then shown.
    const int defaultPort = url.scheme() == QLatin1String("https")  ? 443
                            : url.scheme() == QLatin1String("http") ? 80
                                                                    : -1;
    if (url.port() != -1 && url.port() != defaultPort)
        text += QLatin1Char(':') + QString::number(url.port());
    return text;
}

// Returns a reference to one static object, created on first use, so that setSink can swap the
// very sink that write calls.
QaDiagnostics::Sink& currentSink() {
    static QaDiagnostics::Sink sink = [](const QString& line) {
#ifdef Q_OS_WIN
        OutputDebugStringW(reinterpret_cast<LPCWSTR>((line + QLatin1Char('\n')).utf16()));
#else
        qCDebug(lcQa).noquote() << line;
#endif
    };
    return sink;
}

} // namespace

void QaDiagnostics::configure(const AppConfig& config) {
    // Set before the event below, which would otherwise be dropped by its own check.
    s_enabled = config.environment() == AppEnvironment::development ||
                config.environment() == AppEnvironment::staging;
    const QUrl& socket = config.webSocketUrl();
    event(
        QStringLiteral("app.configure"),
        {{QStringLiteral("environment"), environmentName(config.environment())},
         {QStringLiteral("apiOrigin"), origin(config.apiBaseUrl())},
         {QStringLiteral("webSocketOrigin"), socket.scheme() + QStringLiteral("://") + socket.authority()}});
}

std::optional<QString> QaDiagnostics::errorCode(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue code = document.object().value(QLatin1String("code"));
    if (!code.isString())
        return std::nullopt;
    return code.toString();
}

QString QaDiagnostics::route(const QUrl& url) {
    return url.path();
}

QString QaDiagnostics::encode(const QString& name, const DiagnosticFields& fields) {
    json::OrderedFields event{{QStringLiteral("event"), name}};
    for (const auto& [key, value] : fields) {
        const QJsonValue shown = isSensitiveKey(key) ? QJsonValue(QStringLiteral("[REDACTED]")) : value;
        // A field called "event" replaces the leading name in place instead of adding a second
        // "event" key.
        if (key == QLatin1String("event"))
            event.first().second = shown;
        else
            event.append({key, shown});
    }
    return QString::fromUtf8(json::encodeOrdered(event));
}

QaDiagnostics::Sink QaDiagnostics::setSink(Sink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

void QaDiagnostics::write(const QString& name, const DiagnosticFields& fields) {
    const QString line = encode(name, fields);
    // An empty sink is allowed and discards the line.
    if (currentSink())
        currentSink()(line);
}

} // namespace velmarisa
