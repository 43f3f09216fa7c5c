#pragma once

#include "demo_questions.h"
#include "exact_score.h"
#include "finished_game.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace devservice {

class RealtimeServer;
class TournamentWorld;
struct Tournament;

// Runs the tournaments' games on the service's clock: questions with answer deadlines, bots that answer
// with their own speed and accuracy, reveals, exact scores with a speed bonus, standings, and the final
// result. Each player's game stream ("game:" + session) hears what concerns the player; the tournament
// stream ("tournament:" + id) hears the standings; the spectator stream ("spectator:" + id) hears the whole
// spectator view at every step, without names.
class GameEngine : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultAnswerSeconds = 15;
    static constexpr int kRevealSeconds = 5;
    static constexpr int kDefaultQuestionCount = 6;
    static constexpr int kSpeedBonusMaximum = 2;

    // The games ask `questions` in order; the pack must outlive the engine.
    GameEngine(RealtimeServer& realtime, TournamentWorld& world, const QList<DemoQuestion>& questions,
               std::function<QDateTime()> now, QObject* parent = nullptr);

    // The public name of a signed-in player.
    void setNameSource(std::function<QString(const QString& accountId)> source) {
        m_nameOf = std::move(source);
    }

    // Told of every game as it finishes, once.
    void setFinishHandler(std::function<void(const FinishedGame&)> handler) {
        m_onFinished = std::move(handler);
    }

    // The tournament's game begins now with its enrolled players and bots; false when it has begun already
    // or there is no such tournament.
    bool start(const QString& tournamentId);
    // Moves every game on to the clock's present: due bot answers, reveals, next questions, the end. Also
    // starts the games of tournaments whose start has come. Runs by itself every few hundred milliseconds.
    void tick();

    // What a player's answer came to.
    enum class AnswerStatus { accepted, late, sealed, alreadyFinal, invalid };
    // A player's answer, from the realtime channel; publishes the acceptance or rejection on the player's
    // game stream. None when the session is not the account's (nothing to publish it on).
    std::optional<AnswerStatus> submit(const QString& accountId, const QString& requestId,
                                       const QJsonObject& payload);

    // The session's state for the game screen; none when the account has no such session.
    [[nodiscard]] std::optional<QJsonObject> sessionState(const QString& accountId, const QString& sessionId);
    // The final standings from the account's view; none before the game has finished.
    [[nodiscard]] std::optional<QJsonObject> result(const QString& accountId, const QString& tournamentId);
    [[nodiscard]] bool finished(const QString& tournamentId) const;
    [[nodiscard]] bool running(const QString& tournamentId) const { return m_games.count(tournamentId) > 0; }
    // The whole state of a stream, for a snapshot.
    [[nodiscard]] QJsonObject snapshot(const QString& streamId);

private:
    struct Answer {
        QString optionKey;
        QDateTime at;
    };
    struct Player {
        QString accountId; // empty for a bot
        QString sessionId;
        QString displayName;
        QString city;
        QString avatarKey;
        double accuracy = 1.0; // bots: chance of a right answer
        ExactScore score;
        QHash<int, Answer> answers;        // by question index
        QHash<int, ExactScore> earned;     // by question index, once revealed
        QHash<int, QDateTime> botAnswerAt; // bots: when they answer the question
        QHash<int, QString> botChoice;
    };
    enum class Phase { question, reveal, finished };
    struct Game {
        QString tournamentId;
        QString moduleId;
        QList<DemoQuestion> questions;
        int answerSeconds = kDefaultAnswerSeconds;
        int index = 0;
        Phase phase = Phase::question;
        QDateTime questionStartedAt;
        QDateTime answerDeadline;
        QDateTime resultEndsAt;
        QList<Player> players;
        QRandomGenerator random;
    };

    void openQuestion(Game& game, const QDateTime& at);
    void reveal(Game& game);
    void finish(Game& game);
    [[nodiscard]] FinishedGame outcome(const Game& game) const;
    void advance(Game& game, const QDateTime& now);
    void publishToPlayers(Game& game, const QString& type, const QJsonObject& payload);
    void publishStandings(Game& game);
    void publishSpectatorView(const Game& game);
    [[nodiscard]] QJsonObject spectatorView(const Game& game) const;
    [[nodiscard]] static QString instanceId(const Game& game, int index);
    [[nodiscard]] ExactScore earnedFor(const Game& game, const Answer& answer, int index) const;
    [[nodiscard]] QList<const Player*> ranked(const Game& game) const;
    [[nodiscard]] QJsonArray standings(const Game& game, const Player* self) const;
    [[nodiscard]] QJsonObject stateFor(Game& game, const Player& player);
    Game* gameOfSession(const QString& accountId, const QString& sessionId, Player** player);

    RealtimeServer& m_realtime;
    TournamentWorld& m_world;
    const QList<DemoQuestion>& m_questions;
    std::function<QDateTime()> m_now;
    std::function<QString(const QString&)> m_nameOf;
    std::function<void(const FinishedGame&)> m_onFinished;
    std::map<QString, Game> m_games; // by tournament id
    QTimer m_ticker;
};

} // namespace devservice
