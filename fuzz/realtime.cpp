// The realtime manager driven by a script, one step a line: a line that starts with "!" is something that
// happens around the frames (!drop, !timer, !foreground, !stop, !start, !refuse, !accept, !tokens,
// !answer, !tick; !stopnext and !destroynext make the screen stop or delete the manager from inside the
// next event or phase change it hears of), any other line is one text frame as the socket received it.
// Checked against what the manager promises: each stream's events delivered once and in order, each
// acknowledged as it is delivered and nothing else acknowledged, a snapshot the only way back,
// subscriptions from the cursors, cursors kept in the store, nothing at all once stopped or deleted (also
// from inside its own signals) and the socket closed, and every message of its own a well-formed envelope
// with an id never used before.
#include "await_task.h"
#include "fake_clock.h"
#include "fuzz_check.h"
#include "manual_timer.h"
#include "scripted_realtime_server.h"
#include "scripted_token_provider.h"

#include "diagnostics/qa_diagnostics.h"
#include "network/unexpected_errors.h"
#include "realtime/realtime_manager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <stdexcept>

using namespace velmarisa;

namespace {

const QString kOwner = QStringLiteral("player:fuzz");
const QStringList kStreams{QStringLiteral("game:fz-1"), QStringLiteral("chat:fz-1")};
const QString kSnapshot = QStringLiteral("stream.snapshot");
const QString kAck = QStringLiteral("stream.ack");
const QString kSubscribe = QStringLiteral("stream.subscribe");
const QSet<QString> kOwnTypes{QStringLiteral("connection.auth"), kSubscribe, kAck,
                              QStringLiteral("game.answer.submit")};

using Cursors = QHash<QString, qint64>;

class Run {
public:
    Run() {
        // The game stream resumes from a cursor saved by an earlier connection.
        m_store->save(kOwner, kStreams[0], 3);
        auto timer = std::make_unique<ManualTimer>();
        m_timer = timer.get();
        RealtimeManagerSettings settings{m_server.factory(), &m_clock,
                                         [](quint32 highest) { return highest / 2; }, std::move(timer)};
        m_manager = std::make_unique<RealtimeManager>(m_ownerKey, m_store, m_tokens,
                                                      QUrl(QStringLiteral("ws://realtime.fuzz/v1/realtime")),
                                                      std::move(settings));
        QObject::connect(m_manager.get(), &RealtimeManager::events, [this](const RealtimeEvent& event) {
            m_delivered.append(event);
            endIfAsked();
        });
        QObject::connect(m_manager.get(), &RealtimeManager::phaseChanged, [this] { endIfAsked(); });
    }

    void start() {
        if (!m_manager)
            return;
        m_stopped = false;
        // A stream outside the subscription starts at 0 on every start (its saved cursor is not read), so
        // its events may come again.
        for (auto seen = m_seen.begin(); seen != m_seen.end();)
            seen = kStreams.contains(seen.key()) ? std::next(seen) : m_seen.erase(seen);
        testing::awaitTask(m_manager->start(kStreams), 5000);
        // The cursors come from the store: none of them has moved.
        checkStep(m_endMark ? m_endMark->cursors : cursors(), {});
    }

    void step(const QByteArray& line) {
        if (line.startsWith('!'))
            control(line.mid(1));
        else
            frame(line);
    }

    void stop() {
        if (!m_manager)
            return;
        const Cursors before = cursors();
        m_manager->stop();
        m_stopped = true;
        checkStep(before, {});
        FUZZ_CHECK(!m_manager || m_manager->phase() == RealtimePhase::disconnected);
    }

private:
    enum class Ending { none, stop, destroy };

    // What had happened when the screen ended the manager from inside one of its signals.
    struct EndMark {
        qsizetype events = 0;
        qsizetype messages = 0;
        Cursors cursors;
    };

    void endIfAsked() {
        const Ending ending = std::exchange(m_endNext, Ending::none);
        if (ending == Ending::none)
            return;
        m_endMark = EndMark{m_delivered.size(), m_server.received().size(), cursors()};
        m_stopped = true;
        if (ending == Ending::stop)
            m_manager->stop();
        else
            m_manager.reset();
    }

    void control(const QByteArray& word) {
        const Cursors before = cursors();
        const int connections = m_server.connectionCount();
        const bool stoppedBefore = m_stopped;
        if (word == "stopnext" || word == "destroynext") {
            m_endNext = word == "stopnext" ? Ending::stop : Ending::destroy;
        } else if (word == "drop") {
            m_server.drop();
        } else if (!m_manager) {
            // Deleted: nothing of the manager's is left to call.
        } else if (word == "timer") {
            m_timer->fire();
        } else if (word == "foreground") {
            m_manager->onForeground();
        } else if (word == "stop") {
            stop();
        } else if (word == "start") {
            start();
            return;
        } else if (word == "refuse" || word == "accept") {
            m_server.setRefusing(word == "refuse");
        } else if (word == "tokens") {
            m_tokens.failure =
                m_tokens.failure ? nullptr : std::make_exception_ptr(std::runtime_error("no token now"));
        } else if (word == "answer") {
            m_manager->submitAnswer(QJsonObject{{"optionKey", "A"}}, QStringLiteral("qi-1"),
                                    QStringLiteral("answer-%1").arg(++m_answers), QStringLiteral("s-1"));
        } else if (word == "tick") {
            m_clock.advance(1000);
        }
        if (stoppedBefore && m_stopped)
            FUZZ_CHECK(m_server.connectionCount() == connections);
        checkStep(before, {});
    }

    void frame(const QByteArray& line) {
        std::optional<QJsonObject> message;
        try {
            message = realtime::decodeFrame(line);
        } catch (const FormatError&) {
            return; // the socket drops it
        }
        if (!message)
            return;
        const Cursors before = cursors();
        m_server.push(*message);
        checkStep(before, *message);
    }

    [[nodiscard]] Cursors cursors() const {
        Cursors found;
        if (!m_manager)
            return found;
        for (const StreamCursor& cursor : m_manager->cursors()) {
            FUZZ_CHECK(!found.contains(cursor.streamId));
            found.insert(cursor.streamId, cursor.sequence);
        }
        return found;
    }

    // Everything that happened in one step, against the step's frame (none for other steps).
    void checkStep(const Cursors& before, const std::optional<QJsonObject>& message) {
        const std::optional<EndMark> endedInside = std::exchange(m_endMark, std::nullopt);
        if (endedInside) {
            // Nothing after the end, and the socket closed.
            FUZZ_CHECK(m_delivered.size() == endedInside->events);
            FUZZ_CHECK(m_server.received().size() == endedInside->messages);
            FUZZ_CHECK(m_server.connectionCount() == 0 ||
                       !m_server.connection(m_server.connectionCount() - 1).open);
        }
        const Cursors after = endedInside ? endedInside->cursors : cursors();
        const QList<RealtimeEvent> fresh = m_delivered.mid(m_checkedEvents);
        m_checkedEvents = m_delivered.size();
        const QList<QJsonObject> sent = m_server.received().mid(m_checkedMessages);
        m_checkedMessages += sent.size();

        if (m_stopped && !endedInside) {
            FUZZ_CHECK(fresh.isEmpty() && sent.isEmpty());
            return;
        }
        const QHash<QString, qint64> saved = m_store->load(m_ownerKey);
        for (auto cursor = after.cbegin(); cursor != after.cend(); ++cursor)
            FUZZ_CHECK(saved.value(cursor.key(), 0) == cursor.value());

        checkDeliveries(before, after, fresh, message);

        QList<RealtimeEvent> acknowledgeable;
        for (const RealtimeEvent& event : fresh) {
            if (event.type != kSnapshot)
                acknowledgeable.append(event);
        }
        qsizetype acks = 0;
        for (const QJsonObject& own : sent) {
            FUZZ_CHECK(own.value(QLatin1String("protocolVersion")) == realtime::protocolVersion);
            const QString type = own.value(QLatin1String("type")).toString();
            FUZZ_CHECK(kOwnTypes.contains(type));
            const QJsonValue requestId = own.value(QLatin1String("requestId"));
            FUZZ_CHECK(requestId.isString() && !requestId.toString().isEmpty());
            FUZZ_CHECK(!m_requestIds.contains(requestId.toString()));
            m_requestIds.insert(requestId.toString());
            FUZZ_CHECK(own.value(QLatin1String("payload")).isObject());
            const QJsonObject payload = own.value(QLatin1String("payload")).toObject();
            if (type == kAck) {
                // Acknowledged in delivery order, each delivered event once.
                FUZZ_CHECK(acks < acknowledgeable.size());
                FUZZ_CHECK(payload.value(QLatin1String("streamId")) == acknowledgeable[acks].streamId);
                FUZZ_CHECK(payload.value(QLatin1String("sequence")).toInteger() ==
                           acknowledgeable[acks].sequence);
                ++acks;
            } else if (type == kSubscribe) {
                const QJsonArray streams = payload.value(QLatin1String("streams")).toArray();
                FUZZ_CHECK(!streams.isEmpty());
                // Every stream the manager follows, or one stream to replay (also one it never followed,
                // whose events start at 0); always from its cursor.
                FUZZ_CHECK(streams.size() == 1 || streams.size() == after.size());
                for (const QJsonValue& entry : streams) {
                    const QString streamId = entry[QLatin1String("streamId")].toString();
                    FUZZ_CHECK(streams.size() == 1 || after.contains(streamId));
                    FUZZ_CHECK(entry[QLatin1String("afterSequence")].toInteger() == after.value(streamId, 0));
                }
            }
        }
        // An event whose delivery ended the manager goes unacknowledged.
        FUZZ_CHECK(acks == acknowledgeable.size() || (endedInside && acks == acknowledgeable.size() - 1));
    }

    void checkDeliveries(const Cursors& before, const Cursors& after, const QList<RealtimeEvent>& fresh,
                         const std::optional<QJsonObject>& message) {
        FUZZ_CHECK(fresh.size() <= (message ? 1 : 0));
        const QString type = message ? message->value(QLatin1String("type")).toString() : QString();
        const QString streamId = message ? message->value(QLatin1String("streamId")).toString() : QString();
        const bool snapshot =
            message && type == kSnapshot && message->value(QLatin1String("streamId")).isString();
        const double base = message ? message->value(QLatin1String("baseSequence")).toDouble(-1) : -1;

        for (const RealtimeEvent& event : fresh) {
            FUZZ_CHECK(event.streamId == streamId && event.type == type);
            FUZZ_CHECK(QJsonValue(event.payload) == message->value(QLatin1String("payload")));
            FUZZ_CHECK(after.value(event.streamId) == event.sequence);
            if (snapshot) {
                FUZZ_CHECK(double(event.sequence) == base);
                continue;
            }
            // The next one after the cursor, never one delivered since the stream was last reset.
            FUZZ_CHECK(event.sequence == before.value(event.streamId, 0) + 1);
            QSet<qint64>& seen = m_seen[event.streamId];
            FUZZ_CHECK(!seen.contains(event.sequence));
            seen.insert(event.sequence);
        }

        QSet<QString> streams(after.keyBegin(), after.keyEnd());
        streams.unite(QSet<QString>(before.keyBegin(), before.keyEnd()));
        for (const QString& stream : std::as_const(streams)) {
            if (after.value(stream, 0) == before.value(stream, 0))
                continue;
            const bool byDelivery = !fresh.isEmpty() && fresh.first().streamId == stream;
            const bool bySnapshot = snapshot && stream == streamId && double(after.value(stream)) == base;
            FUZZ_CHECK(byDelivery || bySnapshot);
            if (bySnapshot)
                m_seen.remove(stream);
        }
    }

    const QString m_ownerKey = kOwner;
    FakeClock m_clock;
    ScriptedRealtimeServer m_server;
    ScriptedTokenProvider m_tokens;
    std::shared_ptr<MemoryRealtimeCursorStore> m_store = std::make_shared<MemoryRealtimeCursorStore>();
    ManualTimer* m_timer = nullptr;
    std::unique_ptr<RealtimeManager> m_manager;
    QList<RealtimeEvent> m_delivered;
    qsizetype m_checkedEvents = 0;
    qsizetype m_checkedMessages = 0;
    QSet<QString> m_requestIds;
    QHash<QString, QSet<qint64>> m_seen;
    bool m_stopped = true;
    Ending m_endNext = Ending::none;
    std::optional<EndMark> m_endMark;
    int m_answers = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    // Diagnostics on, so that the stream ids and sequences of the frames pass through their encoder: every
    // line must stay one JSON object.
    QaDiagnostics::setSink(
        [](const QString& line) { FUZZ_CHECK(QJsonDocument::fromJson(line.toUtf8()).isObject()); });
    QaDiagnostics::configure(AppConfig(QUrl(QStringLiteral("http://127.0.0.1:1")),
                                       QUrl(QStringLiteral("ws://127.0.0.1:1/v1/realtime")),
                                       AppEnvironment::development));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        Run run;
        run.start();
        for (const QByteArray& line :
             QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n'))
            run.step(line);
        run.stop();
    }
    // The transports the manager let go are deleted from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
