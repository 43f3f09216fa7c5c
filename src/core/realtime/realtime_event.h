#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace velmarisa {

// One event delivered to the screen, in stream order and exactly once.
struct RealtimeEvent {
    Q_GADGET
    /// The stream that carried it.
    Q_PROPERTY(QString streamId MEMBER streamId)
    /// Its position in the stream; for a snapshot, the snapshot's base sequence.
    Q_PROPERTY(qint64 sequence MEMBER sequence)
    /// The event type; "stream.snapshot" for snapshots.
    Q_PROPERTY(QString type MEMBER type)
    /// The event's content as received.
    Q_PROPERTY(QJsonObject payload MEMBER payload)

public:
    QString streamId;
    qint64 sequence = 0;
    QString type;
    QJsonObject payload;

    friend bool operator==(const RealtimeEvent&, const RealtimeEvent&) = default;
};

// The last accepted sequence of one stream (0 when nothing was accepted yet).
struct StreamCursor {
    QString streamId;
    qint64 sequence = 0;

    friend bool operator==(const StreamCursor&, const StreamCursor&) = default;
};

} // namespace velmarisa
