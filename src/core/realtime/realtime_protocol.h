#pragma once

#include "realtime_event.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace velmarisa::realtime {

inline constexpr int protocolVersion = 1;
// The largest random part of a message id (2^20 − 1).
inline constexpr quint32 requestIdRandomMax = 1'048'575;
// The end of the socket, as reported on the transport's error channel.
inline constexpr auto closedError = "realtime closed";

// Whole numbers from 0 to highest, both included. Production draws from the system's secure generator;
// tests inject their own to make ids and back-off delays predictable.
using RandomSource = std::function<quint32(quint32 highest)>;
[[nodiscard]] RandomSource secureRandom();

// Message ids of the manager's own messages: microseconds since the Unix epoch, "-", a random number.
[[nodiscard]] QString requestId(qint64 microsecondsSinceEpoch, quint32 random);

// The envelope of every client message.
[[nodiscard]] QJsonObject envelope(const QString& type, const QString& requestId, const QJsonObject& payload);
[[nodiscard]] QJsonObject authPayload(const QString& accessToken);
// The streams with their cursors, in the given order.
[[nodiscard]] QJsonObject subscribePayload(const QList<StreamCursor>& streams);
[[nodiscard]] QJsonObject ackPayload(const QString& streamId, qint64 sequence);
[[nodiscard]] QJsonObject answerPayload(const QString& sessionId, const QString& questionInstanceId,
                                        const QJsonObject& action);

// A client message as it goes out: compact JSON in UTF-8.
[[nodiscard]] QByteArray encode(const QJsonObject& message);

// Acknowledgements, encode(envelope("stream.ack", requestId(idMicroseconds, idRandom),
// ackPayload(streamId, sequence))) to the byte, written directly into one buffer: one goes out for every
// event, and composing and encoding an object costs as much as reading the event. The quoted form of the
// latest stream id is kept.
class AckWriter {
public:
    [[nodiscard]] QByteArray ack(qint64 idMicroseconds, quint32 idRandom, const QString& streamId,
                                 qint64 sequence);

private:
    QString m_streamId;
    QByteArray m_quotedStreamId;
};

// One text frame: the object it holds, none for other JSON values. Text that is not JSON throws FormatError.
[[nodiscard]] std::optional<QJsonObject> decodeFrame(const QByteArray& utf8);
// A JSON number without a fractional part that a double holds exactly; none for anything else.
[[nodiscard]] std::optional<qint64> wholeNumber(const QJsonValue& value);

// The upper bound of the random delay before reconnection attempt n + 1 (n previous attempts):
// 500 ms doubling per attempt, at most 30 s.
[[nodiscard]] std::chrono::milliseconds reconnectBackoffCap(int previousAttempts);

} // namespace velmarisa::realtime
