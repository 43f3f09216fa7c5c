/*
 * Builds an isolated session for whole-program benchmarks and owns the child processes started in
 * it. The constructor first completes the base environment, then starts the bus, the keyring and
 * the service one after another, waiting for each to be ready because the next may depend on it.
 * Children are started by spawn(), which records their ids in m_running and sends their output to
 * scratch files; readiness is found by polling those files. An id leaves m_running once its
 * process is reaped, so teardown stops just what is left. Signals merely set a flag, which the
 * waits turn into an exception, so that ordinary unwinding does the cleanup.
 */
#include "demo_game_stand.h"

#include "demo_accounts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {
// Each wait gets this limit afresh, so the constructor as a whole may take longer. With a 20 ms
// pause, one wait makes at most about 20000 / 20 = 1000 polls.
constexpr int kReadyMs = 20'000;
constexpr int kPollMs = 20;

// Nothing sets this back to 0: after one signal, every later running() in the process throws.
volatile std::sig_atomic_t g_interrupted = 0;

// Without SA_RESTART, so that a wait for a program returns at once.
void stopOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = [](int) { g_interrupted = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
} // namespace

DemoGameStand::DemoGameStand(quint16 port, const QStringList& serviceOptions) {
    stopOnInterrupt();
    if (!m_scratch.isValid())
        fail(QStringLiteral("no scratch folder"));
    const QString root = m_scratch.path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& folder : {QStringLiteral("home"), QStringLiteral("data"), QStringLiteral("cache"),
                                  QStringLiteral("config"), QStringLiteral("runtime")})
        QDir(root).mkpath(folder);
    // The runtime folder is made private to its owner (0700), as the XDG specification demands of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(m_scratch.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("HOME"), m_scratch.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_scratch.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_scratch.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_scratch.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmarisa.qa.debug=false"));
    environment.insert(QStringLiteral("VELMARISA_AUTOPLAY_EMAIL"),
                       QLatin1String(devservice::demo::kPlayerEmail));
    environment.insert(QStringLiteral("VELMARISA_AUTOPLAY_PASSWORD"),
                       QLatin1String(devservice::demo::kPassword));
    // An inherited address would lead to the desktop's own session bus. The private one is
    // appended below, once the bus has printed it.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    for (const QString& entry : environment.toStringList())
        m_environment.push_back(entry.toStdString());

    // A destructor does not run for an object whose constructor threw, so the catch block must end
    // whatever was already started.
    try {
        const pid_t bus = spawn(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
            QStringLiteral("bus"));
        // Only programs spawned after this line see the private bus. The returned line has lost
        // its newline in the split, so it can serve as the value unchanged.
        m_environment.push_back("DBUS_SESSION_BUS_ADDRESS=" +
                                awaitLine(bus, QStringLiteral("bus"), "unix:").toStdString());

        QFile password(m_scratch.filePath(QStringLiteral("keyring-password")));
        if (!password.open(QIODevice::WriteOnly) || password.write("velmarisa-bench") < 0)
            fail(QStringLiteral("cannot write the keyring's password"));
        // Closing flushes the buffered password to disk before the keyring daemon gets the file as
        // its standard input.
        password.close();
        spawn(QStringLiteral("gnome-keyring-daemon"),
              {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
               QStringLiteral("--components=secrets")},
              QStringLiteral("keyring"), password.fileName());
        // Before it owns its name, a client's request would have the bus start another, locked keyring.
        awaitBusName(QStringLiteral("org.freedesktop.secrets"));

        const pid_t service =
            spawn(QStringLiteral(DEVSERVICE),
                  QStringList{QStringLiteral("--port"), QString::number(port)} + serviceOptions,
                  QStringLiteral("service"));
        awaitLine(service, QStringLiteral("service"), "PORT ");
    } catch (...) {
        // Must come before the rethrow, while m_running still exists.
        stopAll();
        throw;
    }
}

DemoGameStand::~DemoGameStand() {
    stopAll();
}

void DemoGameStand::stopAll() {
    // The loop ends because stop() removes the id whether the program still ran or had already
    // ended.
    while (!m_running.empty())
        stop(m_running.back());
}

pid_t DemoGameStand::spawn(const QString& program, const QStringList& arguments, const QString& name,
                           const QString& input) {
    // The argv and envp pointers refer to the characters of these strings and of m_environment, so
    // neither vector may change until posix_spawnp returns.
    std::vector<std::string> words{program.toStdString()};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : m_environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string in = input.isEmpty() ? std::string("/dev/null") : input.toStdString();
    const std::string out = m_scratch.filePath(name + QStringLiteral(".out")).toStdString();
    const std::string err = m_scratch.filePath(name + QStringLiteral(".err")).toStdString();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    // O_TRUNC means that reusing a name discards the earlier program's output; read it before the
    // next spawn under that name.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. It looks the program up in
    // this process's PATH, not in the one passed in envp.
    const int failure = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failure != 0)
        fail(QStringLiteral("cannot start %1: %2")
                 .arg(program, QString::fromLocal8Bit(std::strerror(failure))));
    m_running.push_back(pid);
    return pid;
}

DemoGameStand::Ending DemoGameStand::await(pid_t pid) {
    Ending ending;
    rusage usage{};
    // A signal makes wait4 return -1 here. The id then stays in m_running, so the destructor still
    // stops the program.
    if (wait4(pid, &ending.status, 0, &usage) != pid)
        fail(g_interrupted ? QStringLiteral("interrupted") : QStringLiteral("lost a program of the stand"));
    std::erase(m_running, pid);
    ending.peakMiB = double(usage.ru_maxrss) / 1024.0; // KiB on Linux
    return ending;
}

bool DemoGameStand::running(pid_t pid) {
    if (g_interrupted)
        fail(QStringLiteral("interrupted"));
    return alive(pid);
}

bool DemoGameStand::alive(pid_t pid) {
    // With WNOHANG, 0 means the child exists but has not ended. Its id, or -1 for a child already
    // reaped, counts as not alive.
    if (waitpid(pid, nullptr, WNOHANG) == 0)
        return true;
    std::erase(m_running, pid); // ended, and now reaped: its id may be anyone's from here on
    return false;
}

void DemoGameStand::stop(pid_t pid) {
    if (alive(pid)) {
        // An ended child keeps its id until it is reaped, so even if it ends just after the check,
        // the signal cannot reach a stranger.
        kill(pid, SIGTERM);
        // A signal may interrupt this wait too. It is retried, since cleanup must go on after the
        // benchmark was told to stop.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        std::erase(m_running, pid);
    }
}

QByteArray DemoGameStand::read(const QString& file) const {
    QFile contents(m_scratch.filePath(file));
    // A file that cannot be opened reads as empty, so pollers treat it as no output yet.
    return contents.open(QIODevice::ReadOnly) ? contents.readAll() : QByteArray();
}

QByteArray DemoGameStand::awaitLine(pid_t pid, const QString& name, const QByteArray& prefix) {
    const QDeadlineTimer deadline(kReadyMs);
    while (!deadline.hasExpired()) {
        // The whole file is read again on each round, so a line is found however the program's
        // writes were split up.
        for (const QByteArray& line : output(name).split('\n')) {
            if (line.startsWith(prefix))
                return line;
        }
        if (!running(pid))
            fail(QStringLiteral("%1 ended before it was ready").arg(name), name);
        QThread::msleep(kPollMs);
    }
    fail(QStringLiteral("%1 was not ready in time").arg(name), name);
}

void DemoGameStand::awaitBusName(const QString& busName) {
    const QDeadlineTimer deadline(kReadyMs);
    while (!deadline.hasExpired()) {
        const pid_t ask =
            spawn(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + busName},
                  QStringLiteral("ask"));
        // Reaping each query before reading its output ensures that the answer is complete. Its
        // exit status is ignored: a failed query lacks the expected text and is simply repeated.
        await(ask);
        if (output(QStringLiteral("ask")).contains("boolean true"))
            return;
        QThread::msleep(kPollMs);
    }
    // The error text comes from the keyring's log rather than from the query's, so this wait is
    // tied to that one program despite its general parameter.
    fail(QStringLiteral("nobody took %1 on the private bus").arg(busName), QStringLiteral("keyring"));
}

void DemoGameStand::fail(const QString& why, const QString& name) const {
    // Without a name, or when the program wrote nothing to standard error, the message is the
    // reason alone.
    const QByteArray said = name.isEmpty() ? QByteArray() : errors(name).trimmed();
    throw std::runtime_error(
        (why + (said.isEmpty() ? QString() : QStringLiteral(":\n") + QString::fromLocal8Bit(said)))
            .toStdString());
}
