/*
 * Builds the client's realtime messages and reads the frames that arrive. An outgoing message is a
 * payload wrapped by envelope and serialised by encode, while acknowledgements take a shorter path
 * through AckWriter, whose bytes must match that longer route. On the way in, decodeFrame
 * separates objects from other JSON and from malformed text, and wholeNumber narrows JSON numbers
 * to exact integers. AckWriter alone keeps something between calls, the last quoted stream id; the
 * remaining functions depend on their arguments, apart from the random source.
 */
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
#include <string_view>

namespace velmarisa::realtime {

RandomSource secureRandom() {
    return [](quint32 highest) -> quint32 {
        // The bound given to bounded is exclusive, hence highest + 1. For the largest quint32 that
        // sum would wrap to 0, so the full range is drawn directly.
        if (highest == std::numeric_limits<quint32>::max())
            return QRandomGenerator::system()->generate();
        return QRandomGenerator::system()->bounded(highest + 1);
    };
}

QString requestId(qint64 microsecondsSinceEpoch, quint32 random) {
    // One of these goes with every acknowledgement: the digits are written in place and joined once.
    std::array<char, 20> time{};
    std::array<char, 10> number{};
    // The arrays fit the longest values, 20 characters for the lowest qint64 and 10 digits for a
    // quint32. to_chars writes no terminating zero, so the returned end pointers delimit the text.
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

namespace {

// A text as the JSON writer quotes and escapes it: taken out of a one-element array.
QByteArray quoted(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

} // namespace

QByteArray encode(const QJsonObject& message) {
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray AckWriter::ack(qint64 idMicroseconds, quint32 idRandom, const QString& streamId, qint64 sequence) {
    // Even an empty id has a quoted form of two bytes, so an empty cache means nothing was quoted
    // yet. Without that test, a first call with an empty id would match the initial m_streamId and
    // write no value.
    if (m_quotedStreamId.isEmpty() || m_streamId != streamId) {
        m_streamId = streamId;
        m_quotedStreamId = quoted(streamId);
    }
    // Keys in the order the JSON writer puts them, so that the bytes are those of an encoded envelope.
    static constexpr std::string_view head = R"({"payload":{"sequence":)";
    static constexpr std::string_view afterSequence = R"(,"streamId":)";
    static constexpr std::string_view afterStream = R"(},"protocolVersion":)";
    static constexpr std::string_view afterVersion = R"(,"requestId":")";
    static constexpr std::string_view tail = R"(","type":"stream.ack"})";
    // Room for the worst case: 20 characters each for sequence and microseconds, 10 for the random
    // part, 1 for the version and 1 for the dash, 52 of these 61.
    constexpr qsizetype numbers = 3 * 20 + 1; // three numbers and the dash of the request id
    QByteArray message(qsizetype(head.size() + afterSequence.size() + afterStream.size() +
                                 afterVersion.size() + tail.size()) +
                           m_quotedStreamId.size() + numbers,
                       Qt::Uninitialized);
    char* out = message.data();
    const auto put = [&out](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
    // The result's error code is not looked at, because 20 characters hold any integer passed
    // here; the space reserved for numbers and tail keeps out + 20 inside the buffer.
    const auto putNumber = [&out](auto number) { out = std::to_chars(out, out + 20, number).ptr; };
    put(head);
    putNumber(sequence);
    put(afterSequence);
    put(std::string_view(m_quotedStreamId.constData(), size_t(m_quotedStreamId.size())));
    put(afterStream);
    putNumber(protocolVersion);
    put(afterVersion);
    putNumber(idMicroseconds);
    put("-");
    putNumber(idRandom);
    put(tail);
    // Cuts off the uninitialised bytes that shorter numbers leave unused.
    message.truncate(out - message.constData());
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
    // The size test rejects text that is valid only inside the brackets: 1,2 would give two
    // elements and an empty frame none.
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
    // 3.0 passes and 3.5 does not; 2^53 itself is accepted. The limit also keeps the cast below
    // within qint64.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > exactLimit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::chrono::milliseconds reconnectBackoffCap(int previousAttempts) {
    // Clamping keeps the shift valid for negative or large counts. 0 gives 500 ms, 3 gives 4,000
    // ms, and 6 gives 32,000 ms, which is cut to 30,000.
    const int doublings = std::clamp(previousAttempts, 0, 6);
    return std::chrono::milliseconds(std::min<qint64>(500LL << doublings, 30'000));
}

} // namespace velmarisa::realtime
