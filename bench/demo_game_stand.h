#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <string>
#include <vector>

// What the benchmarks of whole demo games stand on: a scratch home, a private D-Bus session with an
// unlocked keyring for the player's session store, and the devservice on the port the bench player was
// built for. Everything it starts ends with it, also when the benchmark is interrupted. A piece that cannot
// start is a std::runtime_error that tells why.
class DemoGameStand {
public:
    DemoGameStand(quint16 port, const QStringList& serviceOptions);
    ~DemoGameStand();
    DemoGameStand(const DemoGameStand&) = delete;
    DemoGameStand& operator=(const DemoGameStand&) = delete;

    // Starts a program in the stand — offscreen, in the scratch home and the private session, with the demo
    // player's account for the autoplay — its output in the scratch files `name`.out and `name`.err.
    pid_t spawn(const QString& program, const QStringList& arguments, const QString& name,
                const QString& input = QString());
    // Waits for a program of the stand to end: its exit status, and its peak resident memory in MiB.
    struct Ending {
        int status = -1;
        double peakMiB = 0;
    };
    Ending await(pid_t pid);
    // The program still runs. Throws once the benchmark was told to stop (SIGINT, SIGTERM).
    [[nodiscard]] bool running(pid_t pid);
    // Ends a program of the stand (SIGTERM) and waits for it.
    void stop(pid_t pid);

    // What the program started as `name` wrote to its standard output or error so far.
    [[nodiscard]] QByteArray output(const QString& name) const { return read(name + QStringLiteral(".out")); }
    [[nodiscard]] QByteArray errors(const QString& name) const { return read(name + QStringLiteral(".err")); }

private:
    [[nodiscard]] bool alive(pid_t pid);
    [[nodiscard]] QByteArray read(const QString& file) const;
    // Waits until the program's output has a line beginning with `prefix`, and returns it.
    QByteArray awaitLine(pid_t pid, const QString& name, const QByteArray& prefix);
    void awaitBusName(const QString& busName);
    [[noreturn]] void fail(const QString& why, const QString& name = QString()) const;
    void stopAll();

    QTemporaryDir m_scratch;
    std::vector<std::string> m_environment;
    std::vector<pid_t> m_running; // in the order started; stopped in reverse
};
