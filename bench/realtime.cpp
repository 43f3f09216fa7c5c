// Realtime throughput: frames decoded, ordered, delivered and acknowledged per second through the manager
// on the scripted transport, against bare JSON parsing of the same frames.
#include "await_task.h"
#include "scripted_realtime_server.h"

#include "realtime/realtime_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmarisa;

namespace {

volatile qint64 g_sink = 0;

class FixedToken final : public AccessTokenProvider {
public:
    QCoro::Task<QString> validAccessToken() override { co_return QStringLiteral("bench-token"); }
};

QList<QByteArray> makeFrames(int count) {
    QList<QByteArray> frames;
    frames.reserve(count);
    for (int sequence = 1; sequence <= count; ++sequence) {
        const QJsonObject event{
            {"type", "game.state"},
            {"streamId", "game:bench"},
            {"sequence", sequence},
            {"serverTime", "2025-03-05T12:00:00.000Z"},
            {"payload", QJsonObject{{"questionInstanceId", "qi-1"}, {"round", sequence % 12}}}};
        frames.append(QJsonDocument(event).toJson(QJsonDocument::Compact));
    }
    return frames;
}

template <typename Body> double framesPerSecond(int frames, Body body) {
    std::vector<double> samples;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        body();
        samples.push_back(frames / (double(timer.nsecsElapsed()) / 1e9));
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int count = 50'000;
    const QList<QByteArray> frames = makeFrames(count);

    const double bare = framesPerSecond(count, [&] {
        for (const QByteArray& frame : frames) {
            const QJsonObject object = QJsonDocument::fromJson(frame).object();
            g_sink = g_sink + object.value(QLatin1String("sequence")).toInteger();
        }
    });

    qint64 delivered = 0;
    qint64 acknowledged = 0;
    const double managed = framesPerSecond(count, [&] {
        // A fresh manager each round, so every frame is new to it and is delivered and acknowledged.
        ScriptedRealtimeServer server;
        // The server counts what it is sent instead of decoding and keeping it: only the client is measured.
        server.setKeepingReceived(false);
        FixedToken tokens;
        RealtimeManager manager(QStringLiteral("player:bench"), std::make_shared<MemoryRealtimeCursorStore>(),
                                tokens, QUrl(QStringLiteral("ws://bench.invalid/v1/realtime")),
                                {server.factory()});
        QObject::connect(&manager, &RealtimeManager::events,
                         [&](const RealtimeEvent& event) { delivered += event.sequence > 0 ? 1 : 0; });
        testing::awaitTask(manager.start({QStringLiteral("game:bench")}));
        server.push(ScriptedRealtimeServer::authenticated());
        server.push(ScriptedRealtimeServer::subscribed());
        for (const QByteArray& frame : frames) {
            // As the socket transport does it: decode, then hand the object over.
            if (const std::optional<QJsonObject> object = realtime::decodeFrame(frame))
                server.push(*object);
        }
        // Everything after the authentication and the subscription is an acknowledgement.
        acknowledged += server.receivedCount() - 2;
        manager.stop();
    });

    if (delivered != qint64(count) * 7 || acknowledged != qint64(count) * 7) {
        std::fprintf(stderr, "the manager delivered %lld and acknowledged %lld of %d frames\n",
                     static_cast<long long>(delivered), static_cast<long long>(acknowledged), count * 7);
        return 1;
    }
    std::printf("realtime: %.0f frames/s parsed, ordered, delivered and acknowledged through the manager; "
                "bare JSON parsing %.0f frames/s; ratio %.3f\n",
                managed, bare, managed / bare);
    return 0;
}
