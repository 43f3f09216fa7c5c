#include "realtime_controls.h"

#include <QJsonDocument>

namespace devservice {

namespace {
QJsonObject controlBody(const Call& call) {
    return QJsonDocument::fromJson(call.request.body()).object();
}

// A whole number from the body, the fallback when the key is absent; none when it is not a whole number
// within the limits.
std::optional<qint64> wholeField(const QJsonObject& body, const char* key, qint64 fallback, qint64 lowest,
                                 qint64 highest) {
    const QJsonValue value = body.value(QLatin1String(key));
    if (value.isUndefined())
        return fallback;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < double(lowest) || number > double(highest))
        return std::nullopt;
    return qint64(number);
}

Reply invalid(const QString& message) {
    return Reply::error(400, QStringLiteral("INVALID_REQUEST"), message);
}
} // namespace

RealtimeControls::RealtimeControls(Router& router, RealtimeServer& realtime) : m_realtime(realtime) {
    router.add("GET", QStringLiteral("/__dev/realtime/faults"), handlerOf(this, &RealtimeControls::faults));
    router.add("POST", QStringLiteral("/__dev/realtime/drop-every"),
               handlerOf(this, &RealtimeControls::dropEvery));

    // {"count": n} (default 1) for each of: the next n event frames are skipped, sent twice, or each sent
    // after the frame that follows it.
    const std::pair<const char*, void (RealtimeServer::*)(int)> counted[] = {
        {"/__dev/realtime/skip", &RealtimeServer::skipNext},
        {"/__dev/realtime/duplicate", &RealtimeServer::duplicateNext},
        {"/__dev/realtime/swap", &RealtimeServer::swapNext},
    };
    for (const auto& [path, arm] : counted) {
        router.add("POST", QString::fromLatin1(path), [this, arm](const Call& call) {
            const auto count = wholeField(controlBody(call), "count", 1, 1, 1'000'000);
            if (!count)
                return invalid(QStringLiteral("count must be a whole number from 1"));
            (m_realtime.*arm)(int(*count));
            return plan();
        });
    }

    router.add("POST", QStringLiteral("/__dev/realtime/delay"), handlerOf(this, &RealtimeControls::delay));
    router.add("POST", QStringLiteral("/__dev/realtime/skew"), handlerOf(this, &RealtimeControls::skew));
    router.add("POST", QStringLiteral("/__dev/realtime/pings"), handlerOf(this, &RealtimeControls::pings));
    router.add("POST", QStringLiteral("/__dev/realtime/non-json"),
               handlerOf(this, &RealtimeControls::nonJson));
    router.add("POST", QStringLiteral("/__dev/realtime/calm"), handlerOf(this, &RealtimeControls::calm));
    router.add("POST", QStringLiteral("/__dev/realtime/publish"),
               handlerOf(this, &RealtimeControls::publish));
    router.add("POST", QStringLiteral("/__dev/realtime/drop"), handlerOf(this, &RealtimeControls::drop));
}

Reply RealtimeControls::plan(const QJsonObject& extra) const {
    QJsonObject answer = m_realtime.faults().toJson();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        answer.insert(it.key(), it.value());
    return Reply::json(200, answer);
}

Reply RealtimeControls::faults(const Call&) {
    return plan();
}

// {"events": n}: every socket breaks after carrying n events; 0 turns it off.
Reply RealtimeControls::dropEvery(const Call& call) {
    const auto events = wholeField(controlBody(call), "events", -1, 0, 1'000'000);
    if (!events || *events < 0)
        return invalid(QStringLiteral("events must be a whole number from 0"));
    m_realtime.setDropEvery(int(*events));
    return plan();
}

// {"milliseconds": n}: every event frame leaves n ms late; 0 turns it off.
Reply RealtimeControls::delay(const Call& call) {
    const auto delay = wholeField(controlBody(call), "milliseconds", -1, 0, 60'000);
    if (!delay || *delay < 0)
        return invalid(QStringLiteral("milliseconds must be a whole number from 0 to 60000"));
    m_realtime.setEventDelay(int(*delay));
    return plan();
}

// {"milliseconds": n}: every serverTime is n ms off (negative: behind).
Reply RealtimeControls::skew(const Call& call) {
    const QJsonObject body = controlBody(call);
    const auto skew = wholeField(body, "milliseconds", 0, -86'400'000, 86'400'000);
    if (!skew || !body.contains(QLatin1String("milliseconds")))
        return invalid(QStringLiteral("milliseconds must be a whole number within a day"));
    m_realtime.setServerTimeSkew(*skew);
    return plan();
}

// {"answer": false}: open and new sockets stop reading, so pings go unanswered; true for new sockets.
Reply RealtimeControls::pings(const Call& call) {
    const QJsonValue answer = controlBody(call).value(QLatin1String("answer"));
    if (!answer.isBool())
        return invalid(QStringLiteral("answer must be a boolean"));
    const int stopped = m_realtime.setAnsweringPings(answer.toBool());
    return plan({{"stopped", stopped}});
}

// One frame that is not JSON to every open socket.
Reply RealtimeControls::nonJson(const Call&) {
    return plan({{"sent", m_realtime.sendNonJson()}});
}

// Every fault off.
Reply RealtimeControls::calm(const Call&) {
    m_realtime.clearFaults();
    return plan();
}

// Every realtime socket breaks now; clients reconnect and resume from their cursors.
Reply RealtimeControls::drop(const Call&) {
    return Reply::json(200, {{"dropped", m_realtime.dropAll()}});
}

// {"streamId": "...", "type": "...", "payload": {...}}: one event published on the stream.
Reply RealtimeControls::publish(const Call& call) {
    const QJsonObject request = controlBody(call);
    const QString streamId = request.value(QLatin1String("streamId")).toString();
    const QString type = request.value(QLatin1String("type")).toString();
    const QJsonValue payload = request.value(QLatin1String("payload"));
    if (streamId.isEmpty() || type.isEmpty() || !(payload.isObject() || payload.isUndefined()))
        return invalid(QStringLiteral("streamId and type are required; payload must be an object"));
    const qint64 sequence = m_realtime.publish(streamId, type, payload.toObject());
    return Reply::json(200, {{"streamId", streamId}, {"sequence", sequence}});
}

} // namespace devservice
