// The host program: initialises the toolkit, runs the client's start-up sequence and owns the window.
#include "config/build_settings.h"
#include "diagnostics/leak_check.h"
#include "game_autoplay.h"
#include "native_host.h"
#include "practice_autoplay.h"
#include "startup.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// Developer options: render the first frame to a file, or leave right after it. Either way "first frame"
// is written to the standard output as soon as the frame is shown, before the leaving.
void watchFirstFrame(QQuickWindow* window, const QString& screenshotPath, bool exitAfterFirstFrame) {
    if (screenshotPath.isEmpty() && !exitAfterFirstFrame)
        return;
    // Qt may emit frameSwapped on its render thread. With the window as context the handler is
    // queued to the window's own thread, where grabWindow must be called, and the connection ends
    // with the window, so the captured pointer is valid whenever the handler runs.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, screenshotPath] {
            std::puts("first frame");
            // Output to a pipe or file is buffered; without the flush a program waiting for this
            // line would see it only at exit.
            std::fflush(stdout);
            int code = 0;
            if (!screenshotPath.isEmpty() && !window->grabWindow().save(screenshotPath)) {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(screenshotPath));
                code = 1;
            }
            // The exit waits for a later pass of the event loop, after this handler has returned;
            // its code comes out of exec() and becomes the program's status.
            QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
        },
        Qt::SingleShotConnection);
}

// Parses the options, starts the client in its window and runs the event loop until it ends; the window and
// everything the client made are gone on return.
int run(QGuiApplication& application, velmarisa::NativeHost& host) {
    QCommandLineParser parser;
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render the first frame to PATH."), QStringLiteral("PATH"));
    QCommandLineOption exitAfterFirstFrame(QStringLiteral("exit-after-first-frame"),
                                           QStringLiteral("Exit right after the first frame."));
    QCommandLineOption practiceAutoplay(
        QStringLiteral("practice-autoplay"),
        QStringLiteral(
            "Open practice and play it by itself, pausing up to MS milliseconds before each step."),
        QStringLiteral("MS"));
    QCommandLineOption gameAutoplay(
        QStringLiteral("game-autoplay"),
        QStringLiteral(
            "Sign in (VELMARISA_AUTOPLAY_EMAIL, VELMARISA_AUTOPLAY_PASSWORD) unless signed in, then "
            "play every live game of the player by itself."));
    QCommandLineOption gameAutoplayGames(QStringLiteral("game-autoplay-games"),
                                         QStringLiteral("Leave after N finished games (0: never)."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    parser.addOptions({screenshot, exitAfterFirstFrame, practiceAutoplay, gameAutoplay, gameAutoplayGames});
    // An unknown option or a missing value ends the process here, before the client starts.
    parser.process(application);

    // Declared before the client, so it is destroyed after it.
    QQmlApplicationEngine engine;
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/velmarisa/qml"));

    velmarisa::StartedClient client;
    try {
        client = velmarisa::startVelmarisa(engine, velmarisa::compiledBuildSettings());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    if (!client.window)
        return 1;
    // Must precede the event loop, which shows the window. On Windows it also connects to
    // frameSwapped ahead of watchFirstFrame, so the window is uncloaked before a screenshot is
    // taken.
    host.adoptWindow(*client.window);

    // Every build accepts the options, but only a developer build acts on them.
    if (client.developerBuild) {
        watchFirstFrame(client.window, parser.value(screenshot), parser.isSet(exitAfterFirstFrame));
        if (parser.isSet(practiceAutoplay))
            velmarisa::startPracticeAutoplay(
                *client.window, std::chrono::milliseconds(parser.value(practiceAutoplay).toUInt()));
        // Text that is not a number reads as 0, the same as the default: play without end.
        if (parser.isSet(gameAutoplay))
            velmarisa::startGameAutoplay(*client.window, parser.value(gameAutoplayGames).toInt());
    }
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    velmarisa::NativeHost host;
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmarisa"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Велмариса"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmarisa"));
    const int status = run(application, host);
    // Runs once run() has destroyed the engine and the client, while the application object and
    // the host still exist.
    velmarisa::checkLeaksBeforeTeardown();
    return status;
}
