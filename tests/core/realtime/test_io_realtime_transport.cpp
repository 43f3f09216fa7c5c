/*
 * Runs the realtime transport over real loopback sockets, so that framing, pings and closing are
 * exercised for real. One test plays the service with a QWebSocketServer and takes a
 * RealtimeManager from authentication to a live stream and an orderly stop. The other two use the
 * transport alone: against a peer that ignores pings, and against a port where nobody listens.
 * Frames arrive through the event loop, so results are polled with QTRY_COMPARE or awaited, and
 * the server sends its authentication reply only after the client's auth frame has arrived.
 */
#include "await_task.h"
#include "diagnostics_capture.h"
#include "scripted_token_provider.h"

#include "diagnostics/qa_diagnostics.h"
#include "realtime/io_realtime_transport.h"
#include "realtime/realtime_manager.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

using namespace velmarisa;
using namespace std::chrono_literals;

namespace {

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is no JSON object gives an empty object, so lookups yield empty strings and a
// comparison fails instead of crashing.
const QJsonObject parsed(const QString& frame) {
    return QJsonDocument::fromJson(frame.toUtf8()).object();
}

// A WebSocket peer that completes the opening handshake and then never answers anything, pings included.
class SilentPeer : public QObject {
public:
    SilentPeer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        });
    }
    [[nodiscard]] QUrl url() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_server.serverPort()));
    }
    [[nodiscard]] QTcpSocket* socket() const { return m_socket; }
    // The opcode of the first frame the client sent after the handshake (9 is a ping), or -1.
    [[nodiscard]] int firstOpcode() const {
        // The low four bits of a frame's first byte hold the opcode and the top bit marks the
        // final fragment: a ping arrives as 0x89, and 0x89 & 0x0F is 9.
        return m_frames.isEmpty() ? -1 : (quint8(m_frames.at(0)) & 0x0F);
    }

private:
    // TCP may split or join the data anywhere, so bytes gather in m_buffer until the blank line
    // that ends the request. From then on read() only collects frames.
    void read() {
        m_buffer += m_socket->readAll();
        if (m_handshaken) {
            m_frames += std::exchange(m_buffer, {});
            return;
        }
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        QByteArray key;
        // Splitting at \n leaves a \r on each header line, which trimmed() removes; a stray one in
        // the key would change the hash.
        for (const QByteArray& line : m_buffer.left(end).split('\n')) {
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(line.indexOf(':') + 1).trimmed();
        }
        // The WebSocket standard fixes this suffix. The client computes the same hash from its key
        // and refuses the handshake if the two differ.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                .toBase64();
        m_socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Accept: " +
                        accept + "\r\n\r\n");
        m_handshaken = true;
        // The client's first frame may come in the same read as the request, so what follows the
        // four bytes of the blank line is kept as frame data.
        m_frames += m_buffer.mid(end + 4);
        m_buffer.clear();
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QByteArray m_frames;
    bool m_handshaken = false;
};

} // namespace

// The manager over a real WebSocket on loopback, with a test server playing the service.
class TestIoRealtimeTransport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QaDiagnostics::configure(AppConfig(QUrl("http://127.0.0.1:1"), QUrl("ws://127.0.0.1:1/v1/realtime"),
                                           AppEnvironment::development));
    }

    void talksToTheServiceOverAWebSocket() {
        QWebSocketServer server(QStringLiteral("realtime-test"), QWebSocketServer::NonSecureMode);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QPointer<QWebSocket> peer;
        QStringList frames;
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            // The caller owns an accepted connection: the server keeps it until the end of the test.
            peer->setParent(&server);
            connect(peer, &QWebSocket::textMessageReceived, this,
                    [&](const QString& frame) { frames.append(frame); });
        });

        DiagnosticsCapture diagnostics;
        ScriptedTokenProvider tokens;
        const QUrl url(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(server.serverPort()));
        // Pings every 20 ms that the server answers: the socket must survive many of them (the time-out is
        // generous so that a slow machine does not turn an answered ping into a late one).
        RealtimeManager manager(QStringLiteral("player:t-1"), std::make_shared<MemoryRealtimeCursorStore>(),
                                tokens, url, {IoRealtimeTransport::factory(20ms, 500ms)});
        QList<RealtimeEvent> delivered;
        connect(&manager, &RealtimeManager::events, this,
                [&](const RealtimeEvent& event) { delivered.append(event); });

        testing::awaitTask(manager.start({QStringLiteral("game:t-1")}));
        QCOMPARE(manager.phase(), RealtimePhase::authenticating);
        QTRY_COMPARE(frames.size(), qsizetype(1));
        QCOMPARE(parsed(frames[0])["type"].toString(), QStringLiteral("connection.auth"));
        QCOMPARE(parsed(frames[0])["payload"]["accessToken"].toString(), QStringLiteral("token-1"));
        QCOMPARE(peer->requestUrl().path(), QStringLiteral("/v1/realtime"));

        const QString stamp = QStringLiteral("2025-03-05T12:00:00.000Z");
        peer->sendTextMessage(compact({{"type", "connection.authenticated"}, {"serverTime", stamp}}));
        QTRY_COMPARE(frames.size(), qsizetype(2));
        // The cursor store is new, so the stream is asked for from 0.
        QCOMPARE(parsed(frames[1])["payload"]["streams"].toArray(),
                 (QJsonArray{QJsonObject{{"streamId", "game:t-1"}, {"afterSequence", 0}}}));

        // A frame that is not JSON is dropped and reported; other JSON values and binary frames are ignored.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unhandled exception.*not JSON"));
        peer->sendTextMessage(QStringLiteral("{\"type\": stream.subscribed"));
        peer->sendTextMessage(QStringLiteral("[1, 2]"));
        peer->sendBinaryMessage(compact({{"type", "stream.subscribed"}}).toUtf8());
        QTRY_COMPARE(diagnostics.events("ui.platform_fatal").size(), qsizetype(1));
        QCOMPARE(diagnostics.events("ui.platform_fatal")[0]["exceptionType"].toString(),
                 QStringLiteral("velmarisa::FormatError"));

        peer->sendTextMessage(compact({{"type", "stream.subscribed"}, {"serverTime", stamp}}));
        peer->sendTextMessage(compact({{"type", "game.state"},
                                       {"streamId", "game:t-1"},
                                       {"sequence", 1},
                                       {"payload", QJsonObject{{"round", 1}}},
                                       {"serverTime", stamp}}));
        // The three frames so far are auth, subscribe and this ack; the bad input above made the
        // client send nothing.
        QTRY_COMPARE(frames.size(), qsizetype(3));
        QCOMPARE(parsed(frames[2])["type"].toString(), QStringLiteral("stream.ack"));
        QCOMPARE(parsed(frames[2])["payload"].toObject(),
                 (QJsonObject{{"streamId", "game:t-1"}, {"sequence", 1}}));
        QCOMPARE(delivered, (QList{RealtimeEvent{"game:t-1", 1, "game.state", QJsonObject{{"round", 1}}}}));
        QCOMPARE(manager.phase(), RealtimePhase::live);

        // Answered pings keep the connection for well beyond one time-out.
        QTest::qWait(1200);
        // 1200 ms is more than twice the 500 ms time-out and spans about sixty pings at 20 ms, so
        // answers that went unnoticed would have ended the connection by now.
        QCOMPARE(manager.phase(), RealtimePhase::live);
        QCOMPARE(diagnostics.events("realtime.reconnect_scheduled").size(), qsizetype(0));

        manager.stop();
        // stop() only begins the closing handshake; the server's socket reaches UnconnectedState,
        // with its close code known, once the loop has run.
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(peer->closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    }

    void anUnansweredPingClosesTheSocket() {
        SilentPeer peer;
        // The first ping goes out after about 30 ms and its 100 ms run out with no answer. The 5 s
        // below are only an upper bound for slow machines.
        IoRealtimeTransport transport(30ms, 100ms);
        QSignalSpy failed(&transport, &RealtimeTransport::failed);
        testing::awaitTask(transport.connect(peer.url()));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("realtime closed"));
        QCOMPARE(peer.firstOpcode(), 0x9);
        QTRY_COMPARE(peer.socket()->state(), QAbstractSocket::UnconnectedState);
        // The end is reported once.
        QTest::qWait(100);
        QCOMPARE(failed.size(), 1);
    }

    void aRefusedSocketFailsTheOpen() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // Binding to port 0 and closing again yields a port that was free a moment ago, so the
        // connection is refused. Reading the number must come before close(), after which
        // serverPort() is 0.
        const quint16 port = probe.serverPort();
        probe.close();
        IoRealtimeTransport transport;
        QVERIFY_THROWS_EXCEPTION(
            RealtimeTransportError,
            testing::awaitTask(transport.connect(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)))));
        // Sending without an open socket does nothing.
        transport.send(realtime::encode({{"type", "stream.ack"}}));
        transport.close();
    }
};

QTEST_GUILESS_MAIN(TestIoRealtimeTransport)
#include "test_io_realtime_transport.moc"
