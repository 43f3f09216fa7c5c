// Event-to-model latency of the live game on loopback: from the moment the service publishes a game's
// next step (a reveal or the next question) to the moment the screen's model first holds it, through the
// real WebSocket, the realtime manager and the HTTP state read the event triggers. The baseline, measured
// in the same run, is one bare HTTP read of the same state endpoint.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include "features/gameplay/live_game_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmarisa;

namespace {

constexpr int kGames = 14;
constexpr int kQuestions = 8;
constexpr int kAnswerSeconds = 10;

constexpr int kBaselineReads = 300;

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
};

Percentiles percentiles(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        return samples[std::min(samples.size() - 1, size_t(fraction * double(samples.size())))];
    };
    return {at(0.50), at(0.99)};
}

// Runs the event loop until the condition holds; false after ten seconds.
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QString enrolledGame(devservice::DevService& service, const QString& accountId, int number) {
    devservice::Tournament tournament;
    tournament.title = QStringLiteral("Замер %1").arg(number);
    tournament.gameMode = QStringLiteral("erudit-marathon");
    tournament.startAt = service.clock().now().addSecs(900);
    tournament.registrationOpensAt = tournament.startAt.addDays(-1);
    tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
    tournament.questionCount = kQuestions;
    tournament.answerSeconds = kAnswerSeconds;
    for (int bot = 0; bot < 8; ++bot)
        tournament.bots.append({QStringLiteral("Бот %1").arg(bot + 1), {}});
    tournament.playerIds = {accountId};
    return service.tournaments().add(tournament).id;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    devservice::DevService service;
    if (service.listen() == 0) {
        std::fprintf(stderr, "the devservice did not listen\n");
        return 1;
    }
    DevHttp http(service.baseUrl());
    ScriptedTokenProvider tokens;
    tokens.token = devAccessToken(http);
    if (tokens.token.isEmpty()) {
        std::fprintf(stderr, "the demo player was not signed in\n");
        return 1;
    }
    const QString accountId =
        service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id;

    std::vector<double> latencies;
    QString lastSession;
    for (int number = 1; number <= kGames; ++number) {
        // The service's clock runs through many games: a fresh sign-in keeps the access token valid.
        tokens.token = devAccessToken(http);
        const QString id = enrolledGame(service, accountId, number);
        service.openTournamentGame(id);
        lastSession = service.tournaments().byId(id)->gameSessions.value(accountId);

        const auto context = testSession(service.port(), tokens);
        LiveGameSession session;
        session.setSession(context.get());
        session.setTournamentId(id);
        session.start();
        if (!waitUntil([&] { return session.phase() == RealtimePhase::live && session.hasState(); })) {
            std::fprintf(stderr, "game %d: the session did not go live\n", number);
            return 1;
        }

        // The step the model must show next, and when the service published it.
        std::function<bool()> shows;
        QElapsedTimer clock;
        clock.start();
        qint64 sentAt = 0;
        qint64 shownAt = -1;
        QObject::connect(&session, &LiveGameSession::changed, &session, [&] {
            if (shownAt < 0 && shows && shows())
                shownAt = clock.nsecsElapsed();
        });
        const auto step = [&](qint64 seconds, std::function<bool()> expected) {
            // Quiet first: no read of the previous step still under way.
            if (!waitUntil([&] { return !session.refreshing(); }))
                return false;
            shows = std::move(expected);
            shownAt = -1;
            service.clock().advance(seconds);
            sentAt = clock.nsecsElapsed();
            service.games().tick();
            if (!waitUntil([&] { return shownAt >= 0; }))
                return false;
            latencies.push_back(double(shownAt - sentAt) / 1e6);
            return true;
        };

        // Just past the service's next moment (the answer deadline or the end of the reveal), never so far
        // past that the step after it is taken too.
        const auto secondsPast = [&](const char* key) {
            const QJsonObject state =
                service.games().sessionState(accountId, lastSession).value_or(QJsonObject());
            const QJsonValue moment =
                state.contains(QLatin1String(key))
                    ? state.value(QLatin1String(key))
                    : state.value(QLatin1String("question")).toObject().value(QLatin1String(key));
            const qint64 ms =
                service.clock().now().msecsTo(QDateTime::fromString(moment.toString(), Qt::ISODateWithMs));
            return std::max<qint64>(0, (ms + 1200) / 1000);
        };
        for (int question = 1; question <= kQuestions; ++question) {
            const QString counter = QStringLiteral("%1 из %2").arg(question).arg(kQuestions);
            const bool revealed = step(secondsPast("answerDeadline"), [&session, counter] {
                return session.hasReveal() && session.counterText() == counter;
            });
            if (!revealed) {
                std::fprintf(stderr,
                             "game %d: the reveal of question %d never showed (%s, reveal %d, phase %d)\n",
                             number, question, qPrintable(session.counterText()), int(session.hasReveal()),
                             int(session.phase()));
                return 1;
            }
            if (question == kQuestions)
                break;
            const QString next = QStringLiteral("%1 из %2").arg(question + 1).arg(kQuestions);
            const bool opened = step(secondsPast("resultEndsAt"), [&session, next] {
                return !session.hasReveal() && session.counterText() == next && !session.options().isEmpty();
            });
            if (!opened) {
                std::fprintf(stderr, "game %d: question %d never showed\n", number, question + 1);
                return 1;
            }
        }
        service.clock().advance(devservice::GameEngine::kRevealSeconds);
        service.games().tick();
        if (!waitUntil([&] { return session.hasResult() && !session.refreshing(); })) {
            std::fprintf(stderr, "game %d: the result never showed\n", number);
            return 1;
        }
    }

    // The baseline: one read of the state endpoint over the same loopback, with nothing else going on.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(service.baseUrl() + "/v1/player/game-runtime/sessions/" + lastSession));
    request.setRawHeader("x-player-version", "1.1.7");
    request.setRawHeader("authorization", "Bearer " + tokens.token.toLatin1());
    std::vector<double> reads;
    for (int read = 0; read < kBaselineReads; ++read) {
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        if (status != 200 || body.isEmpty()) {
            std::fprintf(stderr, "the state read answered %d\n", status);
            return 1;
        }
        if (read >= 10) // the first reads open the connection
            reads.push_back(ms);
    }

    const Percentiles event = percentiles(latencies);
    const Percentiles read = percentiles(reads);
    std::printf(
        "event latency: %zu transitions over %d games of %d questions, service publish to model: "
        "p50 %.3f ms, p99 %.3f ms; one state GET p50 %.3f ms, p99 %.3f ms; ratio p50 %.2f, p99 %.2f\n",
        latencies.size(), kGames, kQuestions, event.p50, event.p99, read.p50, read.p99, event.p50 / read.p50,
        event.p99 / read.p99);
    return 0;
}
