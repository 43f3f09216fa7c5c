// Peak memory over a whole demo game: the real player signs in to the demo service, returns to the running
// game, plays it to its result and leaves; against a bare Qt Quick window that leaves after its first
// frame. Both run in the same stand (offscreen, a private session), alternately, each run on a fresh
// service; the figure is the median of the runs. Takes a game's length per run.
#include "demo_game_stand.h"
#include "median_time.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <vector>

namespace {

double peakOf(DemoGameStand& stand, const QString& program, const QStringList& arguments) {
    const DemoGameStand::Ending ending = stand.await(stand.spawn(program, arguments, QStringLiteral("run")));
    if (!WIFEXITED(ending.status) || WEXITSTATUS(ending.status) != 0)
        throw std::runtime_error(
            QStringLiteral("%1 failed:\n%2")
                .arg(program, QString::fromLocal8Bit(stand.errors(QStringLiteral("run"))))
                .toStdString());
    return ending.peakMiB;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<double> player, bare;
    try {
        for (int run = 1; run <= runs; ++run) {
            DemoGameStand stand(PLAYER_PORT, {});
            bare.push_back(peakOf(stand, QStringLiteral(BARE_WINDOW), {}));
            player.push_back(peakOf(stand, QStringLiteral(PLAYER),
                                    {QStringLiteral("--game-autoplay"),
                                     QStringLiteral("--game-autoplay-games"), QStringLiteral("1")}));
            if (!stand.output(QStringLiteral("run")).contains("GAME FINISHED 1"))
                throw std::runtime_error("the player left without finishing its game");
            std::printf("run %d: player %.1f MiB, bare window %.1f MiB\n", run, player.back(), bare.back());
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const double p = median(player);
    const double b = median(bare);
    std::printf(
        "peak memory over a demo game, median of %d: player %.1f MiB, bare window %.1f MiB, ratio %.2f\n",
        runs, p, b, p / b);
    return 0;
}
