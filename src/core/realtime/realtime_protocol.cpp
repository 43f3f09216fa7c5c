#include "realtime_protocol.h"

#include "player_version.h"

#include "network/unexpected_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmarisa::realtime {

RandomSource secureRandom() {
    return [](quint32 highest) -> quint32 {
        if (highest == std::numeric_limits<quint32>::max())
            return QRandomGenerator::system()->generate();
        return QRandomGenerator::system()->bounded(highest + 1);
    };
}

QString requestId(qint64 microsecondsSinceEpoch, quint32 random) {
    // One of these goes with every acknowledgement: the digits are written in place and joined once.
    std::array<char, 20> time{};
    std::array<char, 10> number{};
    const char* timeEnd = std::to_chars(time.begin(), time.end(), microsecondsSinceEpoch).ptr;
    const char* numberEnd = std::to_chars(number.begin(), number.end(), random).ptr;
    return QLatin1String(time.data(), timeEnd) % QLatin1Char('-') % QLatin1String(number.data(), numberEnd);
}

QJsonObject envelope(const QString& type, const QString& requestId, const QJsonObject& payload) {
    return {{QStringLiteral("protocolVersion"), protocolVersion},
            {QStringLiteral("type"), type},
            {QStringLiteral("requestId"), requestId},
            {QStringLiteral("payload"), payload}};
}

QJsonObject authPayload(const QString& accessToken) {
    return {{QStringLiteral("accessToken"), accessToken},
            {QStringLiteral("appVersion"), QLatin1String(playerVersion)}};
}

QJsonObject subscribePayload(const QList<StreamCursor>& streams) {
    QJsonArray list;
    for (const StreamCursor& cursor : streams)
        list.append(QJsonObject{{QStringLiteral("streamId"), cursor.streamId},
                                {QStringLiteral("afterSequence"), cursor.sequence}});
    return {{QStringLiteral("streams"), list}};
}

QJsonObject ackPayload(const QString& streamId, qint64 sequence) {
    return {{QStringLiteral("streamId"), streamId}, {QStringLiteral("sequence"), sequence}};
}

QJsonObject AckWriter::ack(const QString& requestId, const QString& streamId, qint64 sequence) {
    static const QJsonObject emptyMessage = envelope(QStringLiteral("stream.ack"), QString(), QJsonObject());
    if (m_payload.isEmpty() || m_streamId != streamId) {
        m_streamId = streamId;
        m_payload = ackPayload(streamId, 0);
    }
    // Filling in a number leaves the texts of the prepared payload shared.
    QJsonObject payload = m_payload;
    payload.insert(QLatin1String("sequence"), sequence);
    QJsonObject message = emptyMessage;
    message.insert(QLatin1String("requestId"), requestId);
    message.insert(QLatin1String("payload"), payload);
    return message;
}

QJsonObject answerPayload(const QString& sessionId, const QString& questionInstanceId,
                          const QJsonObject& action) {
    return {{QStringLiteral("sessionId"), sessionId},
            {QStringLiteral("questionInstanceId"), questionInstanceId},
            {QStringLiteral("action"), action}};
}

std::optional<QJsonObject> decodeFrame(const QByteArray& utf8) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError)
        return document.isObject() ? std::optional(document.object()) : std::nullopt;
    // QJsonDocument refuses a bare number, text or null, which are JSON all the same: try it as the one
    // element of an array before calling the frame malformed.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + utf8 + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        throw FormatError("a realtime frame is not JSON");
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Beyond 2^53 a double no longer tells neighbouring whole numbers apart.
    constexpr double exactLimit = 9007199254740992.0;
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > exactLimit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::chrono::milliseconds reconnectBackoffCap(int previousAttempts) {
    const int doublings = std::clamp(previousAttempts, 0, 6);
    return std::chrono::milliseconds(std::min<qint64>(500LL << doublings, 30'000));
}

} // namespace velmarisa::realtime
