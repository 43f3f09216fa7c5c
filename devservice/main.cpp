// velmarisa-devservice: the local stand-in of the player service, on the loopback address only.
#include "demo_world.h"
#include "dev_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Exits with 2 for an unusable port and 1 when the demo data is broken or listening fails;
// otherwise the event loop's exit code is returned.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local player service for development and tests"));
    parser.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"),
                            QStringLiteral("Port on 127.0.0.1 (0: chosen by the system)."),
                            QStringLiteral("N"), QStringLiteral("8780"));
    parser.addOption(port);
    QCommandLineOption gameLoop(
        QStringLiteral("game-loop"),
        QStringLiteral("Start a new game for the demo player whenever one of theirs ends."));
    parser.addOption(gameLoop);
    // Ends the process itself on --help or an unknown option, so nothing below runs then.
    parser.process(application);

    bool ok = false;
    const uint requested = parser.value(port).toUInt(&ok);
    // toUInt accepts any 32-bit value, so the range is checked before the cast to quint16: 70000
    // would otherwise wrap to 4464.
    if (!ok || requested > 65535) {
        std::fprintf(stderr, "Invalid --port %s\n", qPrintable(parser.value(port)));
        return 2;
    }

    QString brokenData;
    // Checked before the service is constructed, so broken data ends the run with its reason and
    // without a PORT line.
    if (!devservice::builtInDemoWorld(&brokenData)) {
        std::fprintf(stderr, "The demo data is broken: %s\n", qPrintable(brokenData));
        return 1;
    }
    devservice::DevService service;
    service.setRequestLogging(true);
    service.setGameLoop(parser.isSet(gameLoop));
    const quint16 bound = service.listen(static_cast<quint16>(requested));
    if (bound == 0) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%u\n", requested);
        return 1;
    }
    // Prints the bound port, not the requested one, because with --port 0 the number is known only
    // after listening.
    std::printf("PORT %u\n", bound);
    // Piped stdout is normally block-buffered and exec() blocks, so without the flush a parent
    // process could wait for this line indefinitely.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
