// A soak of the real player in demo games without end: the service starts a rematch after each game of the
// demo player, and the player plays every one by itself. The player's resident memory is sampled once the
// first game is over and then once a minute; the summary says how far it grew after the first game, and the
// trend over the second half of the run, when every screen of a game has long been made: a leak shows as a
// steady rise there, whatever the first games loaded once.
// Usage: bench_game_soak [minutes] (30 by default); it ends the player and the service when the time is up.
#include "demo_game_stand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kMinuteMs = 60'000;

// The process's resident memory now, in MiB.
std::optional<double> residentMiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return std::nullopt;
}

struct Sample {
    int minute = 0;
    double residentMiB = 0;
    int games = 0;
};

// The least-squares slope of the resident memory over the minutes of the samples, in MiB per minute.
double slopePerMinute(const std::vector<Sample>& samples) {
    const auto n = double(samples.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& sample : samples) {
        sx += sample.minute;
        sy += sample.residentMiB;
        sxx += double(sample.minute) * sample.minute;
        sxy += sample.minute * sample.residentMiB;
    }
    const double spread = n * sxx - sx * sx;
    return spread > 0 ? (n * sxy - sx * sy) / spread : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    try {
        DemoGameStand stand(PLAYER_PORT, {QStringLiteral("--game-loop")});
        const pid_t player = stand.spawn(QStringLiteral(PLAYER), {QStringLiteral("--game-autoplay")},
                                         QStringLiteral("player"));
        const auto games = [&] { return int(stand.output(QStringLiteral("player")).count("GAME FINISHED")); };
        std::optional<double> afterFirst;
        std::vector<Sample> samples;
        QElapsedTimer clock;
        clock.start();
        for (int minute = 1; minute <= minutes; ++minute) {
            while (clock.elapsed() < minute * kMinuteMs) {
                if (!stand.running(player))
                    throw std::runtime_error(
                        "the player ended:\n" +
                        stand.errors(QStringLiteral("player")).right(4000).toStdString());
                if (!afterFirst && games() > 0) {
                    afterFirst = residentMiB(player);
                    std::printf("first game over at %.1f min: RSS %.1f MiB\n", clock.elapsed() / 60'000.0,
                                afterFirst.value_or(0));
                    std::fflush(stdout);
                }
                QThread::msleep(250);
            }
            samples.push_back({minute, residentMiB(player).value_or(0), games()});
            std::printf("minute %2d: RSS %.1f MiB, games finished %d\n", minute, samples.back().residentMiB,
                        samples.back().games);
            std::fflush(stdout);
        }
        stand.stop(player);
        if (!afterFirst) {
            std::printf("no game finished in %d minutes\n", minutes);
            return 1;
        }
        const Sample& last = samples.back();
        double highest = 0;
        for (const Sample& sample : samples)
            highest = sample.games > 0 ? std::max(highest, sample.residentMiB) : highest;
        std::printf("after the first game %.1f MiB, last %.1f MiB, highest since %.1f MiB; growth after the "
                    "first game %+.1f MiB (%+.1f %%) over %d games\n",
                    *afterFirst, last.residentMiB, highest, last.residentMiB - *afterFirst,
                    100.0 * (last.residentMiB - *afterFirst) / *afterFirst, last.games);
        const std::vector<Sample> secondHalf(samples.begin() + qsizetype(samples.size() / 2), samples.end());
        const Sample& halfway = secondHalf.front();
        if (secondHalf.size() >= 2 && last.games > halfway.games) {
            const double perMinute = slopePerMinute(secondHalf);
            const double gamesPerMinute = double(last.games - halfway.games) / (last.minute - halfway.minute);
            std::printf("trend over minutes %d-%d (%d games): %+.2f MiB per 10 minutes, %+.3f MiB per game\n",
                        halfway.minute, last.minute, last.games - halfway.games, 10 * perMinute,
                        perMinute / gamesPerMinute);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
