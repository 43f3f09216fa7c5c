// The service program and its strictness about what it receives.
#include "dev_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

namespace {
// Status stays 0 when no reply arrives in time or the reply carries no HTTP status, so a
// comparison with a real status fails. The body is empty when the payload isn't a JSON object.
struct Answer {
    int status = 0;
    QJsonObject body;
};

// Sends one request and blocks until it finishes or 5 seconds pass. The wait spins the event loop,
// so a service living in the test's own thread can answer meanwhile.
Answer request(QNetworkAccessManager& network, const QByteArray& method, const QUrl& url,
               const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : headers)
        networkRequest.setRawHeader(name, value);
    // The caller owns the reply, so the pointer also frees it on the early return after a timeout.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(networkRequest, method));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The spy only sees signals emitted after its creation, hence the check for an already
    // finished reply first.
    if (!reply->isFinished() && !finished.wait(5000))
        return {};
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QJsonDocument::fromJson(reply->readAll()).object()};
}
} // namespace

class TestDevserviceBasics : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Shared by the test functions and may keep connections open between them, so tests that count
    // connections make their own managers.
    QNetworkAccessManager m_network;

    QUrl url(const QString& pathAndQuery) const { return QUrl(m_service.baseUrl() + pathAndQuery); }

private Q_SLOTS:
    // Port 0 lets the system pick a free port. If this check fails, Qt Test skips the remaining
    // test functions.
    void initTestCase() { QVERIFY(m_service.listen(0) != 0); }

    void programPrintsItsPortAndServes() {
        QProcess program;
        program.start(QStringLiteral(DEVSERVICE_EXECUTABLE), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(program.waitForStarted());
        // A failing QVERIFY or QCOMPARE returns from the function at once; the guard still ends
        // the child process then.
        auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 10000);
        const QByteArray line = program.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        // "PORT 51234" gives 51234 from index 5 on. Text that isn't a number gives 0 and fails the
        // next check.
        const int port = line.mid(5).toInt();
        QVERIFY(port > 0);
        const Answer answer =
            request(m_network, "GET", QUrl(QStringLiteral("http://127.0.0.1:%1/__dev/health").arg(port)));
        QCOMPARE(answer.status, 200);
        // One log line per request.
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 5000);
        // The port line was already consumed above, so this reads the next line. Only its
        // beginning is compared.
        QVERIFY(program.readLine().startsWith("GET /__dev/health -> 200"));
    }

    void programRejectsABadPort() {
        QProcess program;
        // 70000 lies above 65535, the highest TCP port.
        program.start(QStringLiteral(DEVSERVICE_EXECUTABLE),
                      {QStringLiteral("--port"), QStringLiteral("70000")});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 2);
    }

    // Each row departs from the well formed request in one respect. An empty code means that only
    // the status is compared.
    void strictness_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withVersion");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString full = "/compatibility?appVersion=1.1.7&protocolVersion=1.0.0&platform=windows";
        QTest::newRow("well formed") << QByteArray("GET") << full << true << 200 << "";
        QTest::newRow("missing player version")
            << QByteArray("GET") << full << false << 400 << "PLAYER_VERSION_REQUIRED";
        QTest::newRow("missing platform")
            << QByteArray("GET") << "/compatibility?appVersion=1.1.7&protocolVersion=1.0.0" << true << 400
            << "INVALID_QUERY";
        QTest::newRow("wrong method") << QByteArray("POST") << full << true << 405 << "METHOD_NOT_ALLOWED";
        QTest::newRow("unknown route")
            << QByteArray("GET") << "/v1/nothing-here" << true << 404 << "NOT_FOUND";
    }
    void strictness() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, withVersion);
        QFETCH(int, status);
        QFETCH(QString, code);
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (withVersion)
            headers.append({QByteArray("x-player-version"), QByteArray("1.1.7")});
        const Answer answer = request(m_network, method, url(path), headers);
        QCOMPARE(answer.status, status);
        if (!code.isEmpty())
            QCOMPARE(answer.body.value("code").toString(), code);
    }

    // A client that goes away while its reply is held back: the reply is dropped, the service keeps serving.
    void aHeldReplyToAGoneClientIsDropped() {
        const QString path = "/compatibility?appVersion=1.1.7&protocolVersion=1.0.0&platform=windows";
        m_service.delayNext("GET", "/compatibility", 200);
        // A raw socket lets the test drop the connection at a chosen moment, after the request is
        // written.
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, QUrl(m_service.baseUrl()).port());
        QVERIFY(client.waitForConnected(5000));
        client.write("GET " + path.toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nx-player-version: 1.1.7\r\n\r\n");
        QVERIFY(client.waitForBytesWritten(5000));
        // Runs the event loop so the request can reach the service before the client leaves, while
        // the delay of 200 is still pending.
        QTest::qWait(50);
        // Closes the socket immediately instead of shutting it down gracefully.
        client.abort();
        // Waits past the end of the delay, so the held reply comes due with its client gone.
        QTest::qWait(400);
        const Answer answer =
            request(m_network, "GET", url(path), {{QByteArray("x-player-version"), QByteArray("1.1.7")}});
        QCOMPARE(answer.status, 200);
    }

    // Which of the managers sends each of the sequential requests, and the connections that makes.
    void keptAliveConnectionsAreCounted_data() {
        QTest::addColumn<QList<int>>("senders");
        QTest::addColumn<int>("connections");
        // The numbers index the managers array: {0, 1} sends first through managers[0], then
        // through managers[1].
        QTest::newRow("one manager reuses its connection") << QList<int>{0, 0, 0} << 1;
        QTest::newRow("two managers connect twice") << QList<int>{0, 1} << 2;
    }
    void keptAliveConnectionsAreCounted() {
        QFETCH(QList<int>, senders);
        QFETCH(int, connections);
        // A fresh service starts its count at 0, unaffected by connections other tests made to
        // m_service.
        devservice::DevService service;
        QVERIFY(service.listen(0) != 0);
        QCOMPARE(service.acceptedConnectionCount(), 0);
        QNetworkAccessManager managers[2];
        for (const int sender : senders) {
            // Each request finishes before the next starts, which leaves its connection idle for
            // reuse. Overlapping requests could make one manager open several.
            const Answer answer =
                request(managers[sender], "GET", QUrl(service.baseUrl() + QStringLiteral("/__dev/health")));
            QCOMPARE(answer.status, 200);
        }
        QCOMPARE(service.acceptedConnectionCount(), connections);
    }

    // The count survives close() and a second listen(): one connection before plus one after makes
    // 2.
    void connectionsAreCountedAfterListeningAgain() {
        devservice::DevService service;
        const quint16 port = service.listen(0);
        QVERIFY(port != 0);
        QNetworkAccessManager network;
        const QUrl health(service.baseUrl() + QStringLiteral("/__dev/health"));
        QCOMPARE(request(network, "GET", health).status, 200);
        service.close();
        // Listening on the same port keeps the health URL valid. The manager's earlier connection
        // ended with close(), so the next request has to connect anew.
        QCOMPARE(service.listen(port), port);
        QCOMPARE(request(network, "GET", health).status, 200);
        QCOMPARE(service.acceptedConnectionCount(), 2);
    }

    // Version 1.0.9 is below the minimum 1.1.7, yet the request itself succeeds with 200; the
    // verdict is in the body.
    void outdatedClientIsToldToUpgrade() {
        const Answer answer = request(
            m_network, "GET", url("/compatibility?appVersion=1.0.9&protocolVersion=1.0.0&platform=windows"),
            {{"x-player-version", "1.0.9"}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body.value("status").toString(), QStringLiteral("UPGRADE_REQUIRED"));
        QCOMPARE(answer.body.value("minimumSupportedVersion").toString(), QStringLiteral("1.1.7"));
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop for networking without
// needing a display.
QTEST_GUILESS_MAIN(TestDevserviceBasics)
#include "test_devservice_basics.moc"
