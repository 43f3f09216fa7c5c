// Start-up to the first frame: the player against a bare Qt Quick window, run alternately in one session.
// The player's first frame is the launch page, which stays while the service has not answered whether this
// version may be used: the bench listens on the player's service port and never answers.
#include "median_time.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The time from the start of the program to its "first frame" line, written as the first frame is shown;
// what it does after that, leaving included, is not start-up.
double runOnce(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmarisa.qa.debug=false"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    qint64 firstFrame = -1;
    while (firstFrame < 0 && process.waitForReadyRead(60000)) {
        while (process.canReadLine()) {
            if (process.readLine().trimmed() == "first frame")
                firstFrame = timer.nsecsElapsed();
        }
    }
    if (!process.waitForFinished(60000) || process.exitCode() != 0 || firstFrame < 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    return firstFrame / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTcpServer silentService;
    if (!silentService.listen(QHostAddress::LocalHost, PLAYER_PORT)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d: %s\n", PLAYER_PORT,
                     qPrintable(silentService.errorString()));
        return 1;
    }
    // The player's request waits, unanswered, in the listening socket's queue; between runs the queue is
    // emptied of the connections of players that have left.
    const auto forgetConnections = [&silentService] {
        while (silentService.waitForNewConnection(0))
            delete silentService.nextPendingConnection();
    };
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    std::vector<double> player, bare;
    runOnce(QStringLiteral(BARE_WINDOW), {}); // warm the file cache for both
    runOnce(QStringLiteral(PLAYER), {QStringLiteral("--exit-after-first-frame")});
    forgetConnections();
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(runOnce(QStringLiteral(BARE_WINDOW), {}));
        player.push_back(runOnce(QStringLiteral(PLAYER), {QStringLiteral("--exit-after-first-frame")}));
        forgetConnections();
    }
    const double p = median(player);
    const double b = median(bare);
    std::printf("start-up to the launch page's first frame, median of %d: player %.1f ms, bare window %.1f "
                "ms, ratio %.2f\n",
                rounds, p, b, p / b);
    return 0;
}
