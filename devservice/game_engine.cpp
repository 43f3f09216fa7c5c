/*
 * Plays tournaments as timed quizzes: tick starts a game for a running tournament that has
 * players, and advance moves it through question, reveal and finish by comparing the injected
 * clock with stored deadlines. submit only records an answer; points are worked out at the reveal
 * and added to the total there. Changes of phase are published to players and spectators, while
 * sessionState, result and snapshot build their views on request. Bots and people share one player
 * list, where an empty account id marks a bot. Finished games stay in m_games, so a tournament is
 * not played twice.
 */
#include "game_engine.h"

#include "game_module.h"
#include "realtime_server.h"
#include "tournament_world.h"

#include <QUuid>

#include <algorithm>

namespace devservice {

namespace {
// Limits how late a due step is noticed when no request calls tick in between; the steps
// themselves are still dated by their deadlines.
constexpr int kTickMilliseconds = 250;
// A key's position is the index of the option it names, so "c" means options.at(2), and a question
// can have at most six options.
const QStringList kOptionKeys{"a", "b", "c", "d", "e", "f"};

QString wire(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Id128 gives hexadecimal digits without dashes, so the id is the prefix followed by 12 such
// digits.
QString newSessionId() {
    return QStringLiteral("gs_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}
} // namespace

// The timer fires from the event loop, so no game starts inside the constructor.
GameEngine::GameEngine(RealtimeServer& realtime, TournamentWorld& world, const QList<DemoQuestion>& questions,
                       std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), m_realtime(realtime), m_world(world), m_questions(questions), m_now(std::move(now)) {
    m_ticker.setInterval(kTickMilliseconds);
    connect(&m_ticker, &QTimer::timeout, this, &GameEngine::tick);
    m_ticker.start();
}

// False means that nothing changed: the tournament is unknown, cancelled or already has a game,
// even a finished one. The random seed is hashed with an explicit 0 because Qt's default hash seed
// can differ between processes.
bool GameEngine::start(const QString& tournamentId) {
    Tournament* tournament = m_world.byId(tournamentId);
    if (!tournament || tournament->cancelled || m_games.count(tournamentId))
        return false;
    Game game;
    game.tournamentId = tournamentId;
    game.moduleId = gameModuleOf(*tournament);
    // Each game draws from its own seed, so a tournament replays the same way in tests.
    game.random.seed(qHash(tournamentId, 0));
    // Takes the first questions of the bank, which must not be empty or the clamp has no valid
    // range. With 12 in the bank, a count of 0 becomes 1 and a count of 50 becomes 12.
    const int count =
        std::clamp(tournament->questionCount.value_or(kDefaultQuestionCount), 1, int(m_questions.size()));
    game.questions = m_questions.mid(0, count);
    // The floor of five seconds also keeps the range of bot delays in openQuestion positive.
    game.answerSeconds = std::max(5, tournament->answerSeconds.value_or(kDefaultAnswerSeconds));
    for (const QString& accountId : tournament->playerIds) {
        // The reference writes a new id back into the tournament; an id that is already there is
        // kept, so the player's session stays the same.
        QString& session = tournament->gameSessions[accountId];
        if (session.isEmpty())
            session = newSessionId();
        Player player;
        player.accountId = accountId;
        player.sessionId = session;
        player.displayName = m_nameOf ? m_nameOf(accountId) : accountId;
        game.players.append(player);
    }
    for (const Participant& bot : tournament->bots) {
        Player player;
        player.displayName = bot.displayName;
        player.avatarKey = bot.avatarKey;
        // Accuracy lies between 0.35 and just under 0.95 and stays fixed for the whole game.
        player.accuracy = 0.35 + 0.6 * game.random.generateDouble();
        game.players.append(player);
    }
    const QDateTime now = m_now();
    // The local game is moved from here, so the first question has to be opened on the stored one.
    Game& placed = m_games.emplace(tournamentId, std::move(game)).first->second;
    openQuestion(placed, now);
    return true;
}

// One reading of the clock serves the whole pass. Games are started before the second loop, so a
// new one is advanced in the same pass. A tournament with bots but no people is not started.
void GameEngine::tick() {
    const QDateTime now = m_now();
    for (Tournament* tournament : m_world.ordered(now)) {
        if (!m_games.count(tournament->id) &&
            m_world.statusAt(*tournament, now) == QLatin1String("RUNNING") &&
            !tournament->playerIds.isEmpty())
            start(tournament->id);
    }
    for (auto& [id, game] : m_games)
        advance(game, now);
}

// Each turn of the loop either returns or moves the phase on, so it ends with the last question at
// the latest.
void GameEngine::advance(Game& game, const QDateTime& now) {
    // Steps are taken at the moments they were due, so a clock moved far ahead plays the game through.
    for (;;) {
        if (game.phase == Phase::question) {
            for (Player& player : game.players) {
                // A bot's answer is stored with the moment it was due, not the moment of this
                // pass, so its speed bonus does not depend on when the tick comes. This has to
                // happen before the reveal below, which scores what is stored.
                const auto due = player.botAnswerAt.constFind(game.index);
                if (player.accountId.isEmpty() && due != player.botAnswerAt.cend() && *due <= now &&
                    !player.answers.contains(game.index))
                    player.answers.insert(game.index, {player.botChoice.value(game.index), *due});
            }
            if (now < game.answerDeadline)
                return;
            reveal(game);
        } else if (game.phase == Phase::reveal) {
            if (now < game.resultEndsAt)
                return;
            if (game.index + 1 >= game.questions.size()) {
                finish(game);
                return;
            }
            ++game.index;
            // The next question opens when the last result ended, not now. A 20-second question
            // opened at second 0 closes at second 20, and the next one opens kRevealSeconds later
            // even if this pass runs minutes late.
            openQuestion(game, game.resultEndsAt);
        } else {
            return;
        }
    }
}

// Numbers start at 1, so index 0 of tournament T gives qi_T_1. submit recognises a question by
// rebuilding these ids and comparing them.
QString GameEngine::instanceId(const Game& game, int index) {
    return QStringLiteral("qi_%1_%2").arg(game.tournamentId).arg(index + 1);
}

// Each bot draws from the game's generator in a fixed order: silence, delay, correctness, wrong
// option. Adding or moving a draw changes the later ones, and with them how a given tournament
// replays.
void GameEngine::openQuestion(Game& game, const QDateTime& at) {
    game.phase = Phase::question;
    game.questionStartedAt = at;
    game.answerDeadline = at.addSecs(game.answerSeconds);
    const DemoQuestion& question = game.questions.at(game.index);
    for (Player& player : game.players) {
        if (!player.accountId.isEmpty())
            continue;
        // Bots differ in speed and accuracy; a few stay silent.
        if (game.random.generateDouble() < 0.1)
            continue;
        // The answer always falls inside the time allowed: with 5 seconds, 800 plus 0 to 3999
        // gives at most 4799 ms.
        const qint64 delayMs = 800 + game.random.bounded(qint64(game.answerSeconds) * 1000 - 1000);
        player.botAnswerAt.insert(game.index, at.addMSecs(delayMs));
        // A wrong choice lies 1 to n - 1 steps past the right one, wrapping round, so it cannot
        // land on it: with 4 options and the right one at 2, the steps lead to 3, 0 or 1. This
        // needs at least two options.
        int choice = question.correct;
        if (game.random.generateDouble() > player.accuracy)
            choice = (question.correct + 1 + int(game.random.bounded(quint32(question.options.size() - 1)))) %
                     int(question.options.size());
        player.botChoice.insert(game.index, kOptionKeys.at(choice));
    }
    // The event names the question and its deadline but carries neither text nor options; those
    // are in the player's state from stateFor.
    publishToPlayers(game, QStringLiteral("game.question.opened"),
                     {{"questionInstanceId", instanceId(game, game.index)},
                      {"questionNumber", game.index + 1},
                      {"answerDeadline", wire(game.answerDeadline)}});
    publishSpectatorView(game);
}

// Measures from questionStartedAt, which belongs to the current question alone, so it has to run
// before openQuestion overwrites that time. A wrong option earns zero, without a bonus.
ExactScore GameEngine::earnedFor(const Game& game, const Answer& answer, int index) const {
    const DemoQuestion& question = game.questions.at(index);
    if (answer.optionKey != kOptionKeys.at(question.correct))
        return {};
    // The bonus falls with every whole second taken: maximum × seconds left / seconds allowed.
    const qint64 taken = game.questionStartedAt.secsTo(answer.at);
    // With 20 seconds allowed, an answer after 4.7 seconds counts as 4 taken and earns 16/20 of
    // the maximum bonus. The clamp keeps the share between none and all, even if the clock was set
    // back.
    const qint64 left = std::clamp<qint64>(game.answerSeconds - taken, 0, game.answerSeconds);
    return ExactScore::of(question.value) + ExactScore::of(kSpeedBonusMaximum * left, game.answerSeconds);
}

// Must run once per question because it adds to the total; leaving the question phase ensures
// that. The result's end is counted from the deadline, so late ticks do not add up.
void GameEngine::reveal(Game& game) {
    game.phase = Phase::reveal;
    game.resultEndsAt = game.answerDeadline.addSecs(kRevealSeconds);
    for (Player& player : game.players) {
        const auto answer = player.answers.constFind(game.index);
        const ExactScore earned =
            answer == player.answers.cend() ? ExactScore{} : earnedFor(game, *answer, game.index);
        // A player without an answer gets a zero entry too, because stateFor takes an entry as the
        // sign that the question was revealed.
        player.earned.insert(game.index, earned);
        player.score = player.score + earned;
    }
    publishToPlayers(
        game, QStringLiteral("game.question.revealed"),
        {{"questionInstanceId", instanceId(game, game.index)}, {"resultEndsAt", wire(game.resultEndsAt)}});
    publishStandings(game);
    publishSpectatorView(game);
}

// The phase changes first, since the standings and the spectator view read their status from it.
void GameEngine::finish(Game& game) {
    game.phase = Phase::finished;
    publishToPlayers(game, QStringLiteral("game.finished"), {{"status", "FINISHED"}});
    publishStandings(game);
    publishSpectatorView(game);
    // The callback is optional and runs inside tick's loop over m_games, so a slow one holds up
    // the other games.
    if (m_onFinished)
        m_onFinished(outcome(game));
}

// The game is dated by the end of its last result, not by the clock, so a late tick does not shift
// it.
FinishedGame GameEngine::outcome(const Game& game) const {
    FinishedGame finished{game.tournamentId, game.resultEndsAt, game.questions, {}};
    int place = 0;
    const Player* previous = nullptr;
    int position = 0;
    for (const Player* player : ranked(game)) {
        ++position;
        // position counts the seats, and place catches up with it only when the score changes:
        // scores 30, 30, 20 give places 1, 1, 3.
        if (!previous || !(previous->score == player->score))
            place = position;
        previous = player;
        FinishedSeat seat{
            player->accountId, player->displayName, player->avatarKey, place, player->score, {}, {}};
        for (int i = 0; i < game.questions.size(); ++i) {
            // A missing answer adds an empty key, so both lists stay as long as the question list
            // and share its indexes.
            seat.answerKeys.append(player->answers.value(i).optionKey);
            seat.earned.append(player->earned.value(i));
        }
        finished.seats.append(seat);
    }
    return finished;
}

// The stream carries the same object that snapshot returns for it, so an update can simply replace
// the first state.
void GameEngine::publishSpectatorView(const Game& game) {
    m_realtime.publish(QStringLiteral("spectator:") + game.tournamentId, QStringLiteral("spectator.view"),
                       spectatorView(game));
}

QJsonObject GameEngine::spectatorView(const Game& game) const {
    // Spectators see scores but no names.
    QJsonArray leaderboard;
    // The wanted fields are copied instead of the names being removed, so a field added to
    // standings later does not reach spectators by itself.
    for (const QJsonValue row : standings(game, nullptr)) {
        const QJsonObject full = row.toObject();
        leaderboard.append(QJsonObject{{"place", full.value(QLatin1String("place"))},
                                       {"totalScore", full.value(QLatin1String("totalScore"))},
                                       {"totalScoreExact", full.value(QLatin1String("totalScoreExact"))}});
    }
    const int count = int(game.questions.size());
    QJsonObject view{
        {"questionNumber", game.index + 1}, {"questionCount", count}, {"leaderboard", leaderboard}};
    switch (game.phase) {
    case Phase::question: {
        // The options and the right answer are left out.
        const DemoQuestion& question = game.questions.at(game.index);
        view.insert(QLatin1String("phase"), QStringLiteral("QUESTION"));
        view.insert(QLatin1String("question"), QJsonObject{{"text", question.text},
                                                           {"topic", question.topic},
                                                           {"answerDeadline", wire(game.answerDeadline)}});
        break;
    }
    case Phase::reveal:
        view.insert(QLatin1String("phase"), QStringLiteral("INTERMISSION"));
        break;
    case Phase::finished:
        view.insert(QLatin1String("phase"), QStringLiteral("FINISHED"));
        view.insert(QLatin1String("result"), QJsonObject{{"tournamentId", game.tournamentId},
                                                         {"participantCount", int(game.players.size())}});
        break;
    }
    return view;
}

// Each person has a separate stream; bots have no session id and are skipped.
void GameEngine::publishToPlayers(Game& game, const QString& type, const QJsonObject& payload) {
    for (const Player& player : game.players) {
        if (!player.sessionId.isEmpty())
            m_realtime.publish(QStringLiteral("game:") + player.sessionId, type, payload);
    }
}

// All subscribers get the same rows, so no player is passed as self and isSelf is absent.
void GameEngine::publishStandings(Game& game) {
    m_realtime.publish(QStringLiteral("tournament:") + game.tournamentId,
                       QStringLiteral("tournament.standings"),
                       {{"status", game.phase == Phase::finished ? "FINISHED" : "RUNNING"},
                        {"questionNumber", game.index + 1},
                        {"questionCount", int(game.questions.size())},
                        {"standings", standings(game, nullptr)}});
}

// The pointers lead into game.players and hold only while that list is unchanged.
QList<const GameEngine::Player*> GameEngine::ranked(const Game& game) const {
    QList<const Player*> players;
    for (const Player& player : game.players)
        players.append(&player);
    // Highest score first. The sort must be stable: equal players keep their list order, so result
    // can match rows from standings with a second call of ranked by index.
    std::stable_sort(players.begin(), players.end(),
                     [](const Player* left, const Player* right) { return right->score < left->score; });
    return players;
}

// `self` is compared by address, so it must point into this game's own player list; a copy would
// match no row. Null leaves isSelf out.
QJsonArray GameEngine::standings(const Game& game, const Player* self) const {
    QJsonArray rows;
    int place = 0;
    const Player* previous = nullptr;
    int position = 0;
    for (const Player* player : ranked(game)) {
        ++position;
        // Equal scores share a place.
        if (!previous || !(previous->score == player->score))
            place = position;
        previous = player;
        QJsonObject row{{"place", place},
                        {"displayName", player->displayName},
                        {"totalScore", player->score.toDouble()},
                        {"totalScoreExact", player->score.toJson()}};
        if (self)
            row.insert(QLatin1String("isSelf"), player == self);
        if (!player->avatarKey.isEmpty())
            row.insert(QLatin1String("avatarKey"), player->avatarKey);
        rows.append(row);
    }
    return rows;
}

// Session and account must both match, so another account's session id finds nothing. `found` is
// written only on a match.
GameEngine::Game* GameEngine::gameOfSession(const QString& accountId, const QString& sessionId,
                                            Player** found) {
    for (auto& [id, game] : m_games) {
        for (Player& player : game.players) {
            if (!sessionId.isEmpty() && player.sessionId == sessionId && player.accountId == accountId) {
                *found = &player;
                return &game;
            }
        }
    }
    return nullptr;
}

std::optional<GameEngine::AnswerStatus> GameEngine::submit(const QString& accountId, const QString& requestId,
                                                           const QJsonObject& payload) {
    // Brings the game up to date first, so a deadline that passed since the last tick is settled
    // before the answer is judged.
    tick();
    Player* player = nullptr;
    Game* game = gameOfSession(accountId, payload.value(QLatin1String("sessionId")).toString(), &player);
    if (!game)
        return std::nullopt;
    const QString instance = payload.value(QLatin1String("questionInstanceId")).toString();
    const QJsonObject action = payload.value(QLatin1String("action")).toObject();
    const QString optionKey = action.value(QLatin1String("optionKey")).toString();
    int index = -1;
    for (int i = 0; i < game->questions.size(); ++i) {
        if (instanceId(*game, i) == instance)
            index = i;
    }
    const QDateTime now = m_now();
    // The first matching check decides. With the game at index 3, an answer for index 4 is
    // invalid; one for index 1 is already final if that question was answered and sealed if not.
    // For index 3 the deadline is checked before the action, so a malformed late answer counts as
    // late. An answer exactly at the deadline is late too, matching advance, which closes the
    // question at that moment.
    AnswerStatus status = AnswerStatus::accepted;
    // An unknown question and a malformed action are both invalid, but at different places in the order
    // of the checks.
    if (index < 0 || index > game->index)
        status = AnswerStatus::invalid; // NOLINT(bugprone-branch-clone)
    else if (player->answers.contains(index))
        status = AnswerStatus::alreadyFinal;
    else if (index < game->index)
        status = AnswerStatus::sealed;
    else if (now >= game->answerDeadline)
        status = AnswerStatus::late;
    else if (action.value(QLatin1String("kind")).toString() != QLatin1String("ANSWER") ||
             kOptionKeys.indexOf(optionKey) < 0 ||
             kOptionKeys.indexOf(optionKey) >= game->questions.at(index).options.size())
        status = AnswerStatus::invalid;
    else
        player->answers.insert(index, {optionKey, now});

    // Accepted has no entry because the event type already says so and no status is added for it.
    static const QHash<AnswerStatus, QString> names{{AnswerStatus::late, "REJECTED_LATE"},
                                                    {AnswerStatus::sealed, "REJECTED_SEALED"},
                                                    {AnswerStatus::alreadyFinal, "REJECTED_ALREADY_FINAL"},
                                                    {AnswerStatus::invalid, "REJECTED_INVALID"}};
    QJsonObject event{{"questionInstanceId", instance}, {"requestId", requestId}};
    if (status != AnswerStatus::accepted)
        event.insert(QLatin1String("status"), names.value(status));
    // The outcome goes to the player's own stream as well as to the caller; the request id in it
    // ties it to the command.
    m_realtime.publish(QStringLiteral("game:") + player->sessionId,
                       status == AnswerStatus::accepted ? QStringLiteral("game.answer.accepted")
                                                        : QStringLiteral("game.answer.rejected"),
                       event);
    return status;
}

// Does not tick, so it tells the phase as of the last step taken.
bool GameEngine::finished(const QString& tournamentId) const {
    const auto game = m_games.find(tournamentId);
    return game != m_games.end() && game->second.phase == Phase::finished;
}

QJsonObject GameEngine::stateFor(Game& game, const Player& player) {
    const DemoQuestion& question = game.questions.at(game.index);
    const int count = int(game.questions.size());
    QJsonObject state{{"sessionId", player.sessionId},
                      {"tournamentId", game.tournamentId},
                      {"moduleId", game.moduleId},
                      {"status", game.phase == Phase::finished ? "FINISHED" : "RUNNING"},
                      {"questionNumber", game.index + 1},
                      {"questionCount", count},
                      {"remainingQuestionCount", count - game.index - 1},
                      {"automaticProgression", true},
                      {"ownScore", player.score.toDouble()},
                      {"ownScoreExact", player.score.toJson()},
                      {"participantCount", int(game.players.size())},
                      {"speedBonusMaximum", kSpeedBonusMaximum}};
    const QJsonArray rows = standings(game, &player);
    state.insert(QLatin1String("standings"), rows);
    // ownPlace is read back from the rows, so it agrees with the place shown in them.
    for (const QJsonValue row : rows) {
        if (row.toObject().value(QLatin1String("isSelf")).toBool())
            state.insert(QLatin1String("ownPlace"), row.toObject().value(QLatin1String("place")));
    }
    QJsonArray progress;
    // An earned entry marks a revealed question. While index 2 is open, 0 and 1 show their
    // outcome, 2 is CURRENT and the rest are UPCOMING. CORRECT is read from points above zero, so
    // a right answer has to be worth something.
    for (int i = 0; i < count; ++i) {
        QString status = QStringLiteral("UPCOMING");
        if (i == game.index && game.phase == Phase::question)
            status = QStringLiteral("CURRENT");
        else if (player.earned.contains(i))
            status = !player.answers.contains(i)            ? QStringLiteral("NO_ANSWER")
                     : player.earned.value(i).numerator > 0 ? QStringLiteral("CORRECT")
                                                            : QStringLiteral("INCORRECT");
        progress.append(QJsonObject{{"topic", game.questions.at(i).topic},
                                    {"status", status},
                                    {"number", i + 1},
                                    {"value", game.questions.at(i).value}});
    }
    state.insert(QLatin1String("progress"), progress);
    // A finished game has no open question or reveal to show, so its state ends with the progress.
    if (game.phase == Phase::finished)
        return state;
    state.insert(QLatin1String("questionTopic"), question.topic);
    state.insert(QLatin1String("questionValue"), question.value);
    const auto own = player.answers.constFind(game.index);
    if (game.phase == Phase::question) {
        QJsonArray options;
        for (int i = 0; i < question.options.size(); ++i)
            options.append(QJsonObject{{"key", kOptionKeys.at(i)}, {"text", question.options.at(i)}});
        QJsonArray media;
        for (const DemoMedia& item : question.media)
            media.append(
                QJsonObject{{"kind", item.kind},
                            {"url", QStringLiteral("/v1/player/game-runtime/media/") + item.fileName},
                            {"fileName", item.fileName}});
        // LOCKED tells the client that its answer is stored; submit takes no second one for the
        // same question.
        state.insert(QLatin1String("question"),
                     QJsonObject{{"questionInstanceId", instanceId(game, game.index)},
                                 {"ownAnswerStatus", own == player.answers.cend() ? "OPEN" : "LOCKED"},
                                 {"questionText", question.text},
                                 {"answerDeadline", wire(game.answerDeadline)},
                                 {"answerOptions", options},
                                 {"media", media}});
        return state;
    }
    // Only the reveal phase gets this far, so the right answer can be shown and the points for
    // this question are already entered.
    const ExactScore earned = player.earned.value(game.index);
    QJsonObject reveal{{"outcome", own == player.answers.cend() ? "NO_ANSWER"
                                   : earned.numerator > 0       ? "CORRECT"
                                                                : "INCORRECT"},
                       {"earnedPoints", earned.toDouble()},
                       {"earnedPointsExact", earned.toJson()},
                       {"correctAnswerText", question.options.at(question.correct)}};
    if (own != player.answers.cend())
        reveal.insert(QLatin1String("selectedAnswerText"),
                      question.options.value(int(kOptionKeys.indexOf(own->optionKey))));
    state.insert(QLatin1String("reveal"), reveal);
    state.insert(QLatin1String("resultEndsAt"), wire(game.resultEndsAt));
    return state;
}

std::optional<QJsonObject> GameEngine::sessionState(const QString& accountId, const QString& sessionId) {
    tick();
    Player* player = nullptr;
    Game* game = gameOfSession(accountId, sessionId, &player);
    if (!game)
        return std::nullopt;
    return stateFor(*game, *player);
}

// None until the game has finished, so running standings are not handed out as a result.
std::optional<QJsonObject> GameEngine::result(const QString& accountId, const QString& tournamentId) {
    tick();
    const auto found = m_games.find(tournamentId);
    if (found == m_games.end() || found->second.phase != Phase::finished)
        return std::nullopt;
    const Game& game = found->second;
    QJsonArray rows;
    // Both lists come from the same ranking of an unchanged game, so row i belongs to player i.
    const QJsonArray live = standings(game, nullptr);
    const QList<const Player*> order = ranked(game);
    for (int i = 0; i < order.size(); ++i) {
        QJsonObject row = live.at(i).toObject();
        // Bots have empty account ids, so without the first test an empty caller id would mark
        // each of them as its own.
        row.insert(QLatin1String("own"), !accountId.isEmpty() && order.at(i)->accountId == accountId);
        rows.append(row);
    }
    return QJsonObject{{"tournamentId", tournamentId}, {"standings", rows}};
}

QJsonObject GameEngine::snapshot(const QString& streamId) {
    // No tick here: a snapshot is taken while a subscription is being answered, and must not publish.
    if (streamId.startsWith(QLatin1String("spectator:"))) {
        // 10 is the length of the prefix "spectator:", as 11 is that of "tournament:" below; the
        // rest is the tournament id. A game not yet started is reported as WAITING.
        const auto found = m_games.find(streamId.mid(10));
        return found == m_games.end() ? QJsonObject{{"phase", "WAITING"}} : spectatorView(found->second);
    }
    if (streamId.startsWith(QLatin1String("tournament:"))) {
        const auto found = m_games.find(streamId.mid(11));
        if (found == m_games.end())
            return {{"status", "WAITING"}};
        Game& game = found->second;
        return {{"status", game.phase == Phase::finished ? "FINISHED" : "RUNNING"},
                {"questionNumber", game.index + 1},
                {"questionCount", int(game.questions.size())},
                {"standings", standings(game, nullptr)}};
    }
    // A player's stream is found by its session id across all games, finished ones included; a
    // stream that matches nothing gets an empty object.
    for (auto& [id, game] : m_games) {
        for (const Player& player : game.players) {
            if (QStringLiteral("game:") + player.sessionId == streamId)
                return stateFor(game, player);
        }
    }
    return {};
}

} // namespace devservice
