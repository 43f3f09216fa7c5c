#pragma once

#include "answer_submission.h"
#include "answer_ui_state.h"
#include "game_package_progress.h"
#include "game_result_loader.h"
#include "gameplay_api.h"
#include "live_game_labels.h"
#include "live_game_rows.h"
#include "live_game_state_sync.h"
#include "live_game_view.h"
#include "realtime/realtime_manager.h"
#include "session/session_context.h"
#include "time/clock.h"
#include "time/one_shot_timer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velmarisa {

class AccessTokenProvider;

// What a game screen is built from besides its session and active game; the defaults
// are production's, tests replace them.
struct LiveGameSessionSettings {
    const Clock* clock = &SystemClock::instance();
    // The once-a-second redraw and stale-state check; restarted after every tick.
    std::unique_ptr<OneShotTimer> ticker = std::make_unique<QtOneShotTimer>();
    // The wait for an answer's acknowledgement.
    std::unique_ptr<OneShotTimer> acknowledgementTimer = std::make_unique<QtOneShotTimer>();
    // Settings of the realtime manager made in the connect step.
    std::function<RealtimeManagerSettings()> realtimeSettings = [] { return RealtimeManagerSettings{}; };
    std::chrono::milliseconds tickInterval{1000};
    std::chrono::milliseconds acknowledgementTimeout{5000};
    // How long a game-runtime read may take before it counts as failed.
    std::chrono::milliseconds readTimeout = GameplayApi::defaultTimeout;
    // Guest play reads its result elsewhere: given a valid token, gives the result record.
    ResultLoader resultLoader;
};

// The live game screen's state: reads the authoritative session state over HTTP (when, is its
// LiveGameStateSync's: one read at a time, and always one more after the last request; polling while the
// connection is not live or a deadline has passed), follows the realtime connection (events and phase
// changes trigger reads; answers are acknowledged there), submits answers through its AnswerSubmission, and
// hands over to the result once the game has finished. Every value the view draws is derived here, most of
// them once per change as a LiveGameView.
class LiveGameSession : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The player's session (signed in or a guest's): tokens, the HTTP client and the realtime connection.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The active game record; without a session id it is asked for by tournamentId.
    Q_PROPERTY(QVariantMap activeGame READ activeGame WRITE setActiveGame NOTIFY configured)
    /// The tournament, for callers that have no active game record.
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY configured)
    /// Where the result is read instead of the game runtime (guest play); none: the game runtime.
    Q_PROPERTY(
        velmarisa::GameResultLoader* resultLoader READ resultLoader WRITE setResultLoader NOTIFY configured)
    /// The application's lifecycle state (Qt::ApplicationState); coming back to the foreground reconnects.
    Q_PROPERTY(int applicationState READ applicationState WRITE setApplicationState NOTIFY configured)

    /// The tournament has ended and its result is here: the result view replaces the game.
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    /// The result record ("standings").
    Q_PROPERTY(QVariantMap result READ result NOTIFY changed)
    /// A session state has been read.
    Q_PROPERTY(bool hasState READ hasState NOTIFY changed)
    /// The realtime phase ("connecting" while there is no manager yet).
    Q_PROPERTY(velmarisa::RealtimePhase phase READ phase NOTIFY changed)
    /// The connection banner shows (the phase is not live).
    Q_PROPERTY(bool connectionLost READ connectionLost NOTIFY changed)
    /// The presentation's title for the game module.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The consecutive-correct banner of the presentation shows.
    Q_PROPERTY(bool consecutiveCorrectBanner READ consecutiveCorrectBanner NOTIFY changed)
    /// "⚡ " and the score, or empty.
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    /// "🏆 " and the place with " место", or empty.
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    /// The question counter and progress bar show.
    Q_PROPERTY(bool hasProgressFraction READ hasProgressFraction NOTIFY changed)
    /// questionNumber / questionCount within 0–1.
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY changed)
    /// "N из M".
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    /// The question has a deadline: the timer badge shows.
    Q_PROPERTY(bool hasAnswerSeconds READ hasAnswerSeconds NOTIFY changed)
    /// Whole seconds left to answer (0–999).
    Q_PROPERTY(int answerSeconds READ answerSeconds NOTIFY ticked)
    /// The answer seconds are exactly 0.
    Q_PROPERTY(bool timeUp READ timeUp NOTIFY ticked)
    /// Whole seconds until the reveal ends (0–99), -1 without a readable end.
    Q_PROPERTY(int revealSeconds READ revealSecondsOrNone NOTIFY ticked)
    /// "Осталось N секунд".
    Q_PROPERTY(QString timerAccessibleLabel READ timerAccessibleLabel NOTIFY ticked)
    /// The reveal replaces the question.
    Q_PROPERTY(bool hasReveal READ hasReveal NOTIFY changed)
    /// The reveal's outcome: "correct", "timeOut" or "wrong".
    Q_PROPERTY(QString revealOutcome READ revealOutcome NOTIFY changed)
    /// "Верно!", "Время вышло" or "Неверно".
    Q_PROPERTY(QString revealTitle READ revealTitle NOTIFY changed)
    /// "+" and the points earned, with " очков".
    Q_PROPERTY(QString revealPointsLine READ revealPointsLine NOTIFY changed)
    /// "Правильный ответ: …", or empty.
    Q_PROPERTY(QString revealCorrectLine READ revealCorrectLine NOTIFY changed)
    /// "Ваш ответ: …", or empty.
    Q_PROPERTY(QString revealSelectedLine READ revealSelectedLine NOTIFY changed)
    /// "Вы не дали ответ", or empty.
    Q_PROPERTY(QString revealNoAnswerLine READ revealNoAnswerLine NOTIFY changed)
    /// The topic and the question's value, or empty.
    Q_PROPERTY(QString topicLine READ topicLine NOTIFY changed)
    /// "Бонус за скорость: до N очков", or empty.
    Q_PROPERTY(QString speedBonusLine READ speedBonusLine NOTIFY changed)
    /// The last state read failed: "Состояние временно недоступно" shows.
    Q_PROPERTY(bool stateUnavailable READ stateUnavailable NOTIFY changed)
    /// The answer feedback under the question, or empty.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    /// The question's picture (resolved against the API base), empty when none or before the first token.
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY changed)
    /// The token of the last state read; pictures are fetched with it.
    Q_PROPERTY(QString pictureToken READ lastToken NOTIFY changed)
    /// Other media: rows with icon and label.
    Q_PROPERTY(QAbstractListModel* mediaChips READ mediaChipRows CONSTANT)
    /// The question text, or "Ожидаем следующий вопрос…".
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    /// The options: rows with optionKey, optionText, letter, selected, locked and accessibleName (none during
    /// a reveal).
    Q_PROPERTY(QAbstractListModel* options READ optionRows CONSTANT)
    /// Options may be chosen now.
    Q_PROPERTY(bool optionsEnabled READ optionsEnabled NOTIFY ticked)
    /// The AnswerUiState.
    Q_PROPERTY(velmarisa::AnswerUiState answerState READ answerState NOTIFY changed)
    /// After a lock: the player's answer was accepted.
    Q_PROPERTY(bool answerAccepted READ answerAccepted NOTIFY changed)
    /// The chosen option's key, or empty.
    Q_PROPERTY(QString selectedOptionKey READ selectedOptionKey NOTIFY changed)
    /// The main action's label.
    Q_PROPERTY(QString mainActionLabel READ mainActionLabel NOTIFY ticked)
    /// The main action shows a lock (else a lightning).
    Q_PROPERTY(bool mainActionLocked READ mainActionLocked NOTIFY changed)
    /// The main action submits now.
    Q_PROPERTY(bool mainActionEnabled READ mainActionEnabled NOTIFY ticked)
    /// The first 50 live standings rows.
    Q_PROPERTY(QVariantList standings READ standings NOTIFY standingsChanged)
    /// The player's place as the state gives it.
    Q_PROPERTY(QVariant ownPlace READ ownPlace NOTIFY standingsChanged)
    /// Standings per league.
    Q_PROPERTY(QVariantList leagueStandings READ leagueStandings NOTIFY standingsChanged)
    /// The number of participants as the state gives it.
    Q_PROPERTY(QVariant participantCount READ participantCount NOTIFY standingsChanged)
    /// The grid of topics and questions.
    Q_PROPERTY(velmarisa::GamePackageProgress* progressGrid READ progressGrid CONSTANT)

public:
    explicit LiveGameSession(QObject* parent = nullptr);
    explicit LiveGameSession(LiveGameSessionSettings settings, QObject* parent = nullptr);
    // Stops the ticker, the acknowledgement check and the realtime manager.
    ~LiveGameSession() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] QVariantMap activeGame() const { return m_record.toVariantMap(); }
    void setActiveGame(const QVariantMap& record);
    void setActiveGameRecord(const QJsonObject& record);
    [[nodiscard]] const QString& tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString& tournamentId);
    [[nodiscard]] GameResultLoader* resultLoader() const { return m_resultLoader; }
    void setResultLoader(GameResultLoader* loader);
    [[nodiscard]] int applicationState() const { return m_applicationState; }
    void setApplicationState(int state);

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Starts the ticker and connects; once only, and not before a configuration is given.
    Q_INVOKABLE void start();
    // Chooses an option (it is not sent) while answers may be chosen.
    Q_INVOKABLE void select(const QString& optionKey);
    // A typed key: digits 1–9 and the option letters (Cyrillic or Latin) choose; false for other keys.
    Q_INVOKABLE bool chooseByKey(const QString& text);
    // The main action: sends the chosen option when the main action is enabled.
    Q_INVOKABLE void submit();
    // "Повторить сейчас": reconnect at once and read the state.
    Q_INVOKABLE void retryNow();

    // The coalesced state read: at most one runs; a request during a read makes exactly one more read.
    [[nodiscard]] QCoro::Task<> refresh();
    // The once-a-second step: redraw what counts time and, when the state may be stale, read it.
    void tick();

    [[nodiscard]] bool hasResult() const { return m_result.has_value(); }
    [[nodiscard]] QVariantMap result() const { return m_result.value_or(QJsonObject{}).toVariantMap(); }
    [[nodiscard]] const std::optional<QJsonObject>& resultRecord() const { return m_result; }
    [[nodiscard]] bool hasState() const { return m_state.has_value(); }
    [[nodiscard]] const std::optional<QJsonObject>& sessionState() const { return m_state; }
    [[nodiscard]] RealtimePhase phase() const;
    [[nodiscard]] bool connectionLost() const { return phase() != RealtimePhase::live; }
    [[nodiscard]] const QString& title() const { return m_view.title; }
    [[nodiscard]] bool consecutiveCorrectBanner() const { return m_view.consecutiveCorrectBanner; }
    [[nodiscard]] const QString& scoreText() const { return m_view.scoreText; }
    [[nodiscard]] const QString& placeText() const { return m_view.placeText; }
    [[nodiscard]] std::optional<double> progressFractionValue() const { return m_view.progressFraction; }
    [[nodiscard]] bool hasProgressFraction() const { return progressFractionValue().has_value(); }
    [[nodiscard]] double progressFraction() const { return progressFractionValue().value_or(0); }
    [[nodiscard]] const QString& counterText() const { return m_view.counterText; }
    [[nodiscard]] std::optional<int> answerSecondsValue() const;
    [[nodiscard]] bool hasAnswerSeconds() const { return answerSecondsValue().has_value(); }
    [[nodiscard]] int answerSeconds() const { return answerSecondsValue().value_or(0); }
    [[nodiscard]] bool timeUp() const { return answerSecondsValue() == 0; }
    [[nodiscard]] std::optional<int> revealSeconds() const;
    [[nodiscard]] int revealSecondsOrNone() const { return revealSeconds().value_or(-1); }
    [[nodiscard]] QString timerAccessibleLabel() const;
    [[nodiscard]] bool hasReveal() const { return m_view.hasReveal; }
    [[nodiscard]] QString revealOutcome() const;
    [[nodiscard]] const QString& revealTitle() const { return m_view.reveal.title; }
    [[nodiscard]] const QString& revealPointsLine() const { return m_view.reveal.pointsLine; }
    [[nodiscard]] const QString& revealCorrectLine() const { return m_view.reveal.correctAnswerLine; }
    [[nodiscard]] const QString& revealSelectedLine() const { return m_view.reveal.selectedAnswerLine; }
    [[nodiscard]] const QString& revealNoAnswerLine() const { return m_view.reveal.noAnswerLine; }
    [[nodiscard]] const QString& topicLine() const { return m_view.topicLine; }
    [[nodiscard]] const QString& speedBonusLine() const { return m_view.speedBonusLine; }
    [[nodiscard]] bool stateUnavailable() const { return m_stateError; }
    [[nodiscard]] const QString& notice() const { return m_answer.notice(); }
    [[nodiscard]] QUrl pictureUrl() const;
    [[nodiscard]] const QString& lastToken() const { return m_lastToken; }
    [[nodiscard]] MediaChipRows* mediaChipRows() { return &m_mediaChipRows; }
    [[nodiscard]] const QString& questionText() const { return m_view.questionText; }
    [[nodiscard]] AnswerOptionRows* optionRows() { return &m_optionRows; }
    // The options as maps with key, text, letter and selected, for callers without a view.
    [[nodiscard]] QVariantList options() const;
    [[nodiscard]] bool optionsEnabled() const { return answerState() == AnswerUiState::Ready && !timeUp(); }
    [[nodiscard]] AnswerUiState answerState() const { return m_answer.state(); }
    [[nodiscard]] bool answerAccepted() const { return m_answer.accepted(); }
    [[nodiscard]] const QString& selectedOptionKey() const { return m_answer.selectedKey(); }
    [[nodiscard]] QString mainActionLabel() const;
    [[nodiscard]] bool mainActionLocked() const { return answerState() == AnswerUiState::Locked; }
    [[nodiscard]] bool mainActionEnabled() const;
    [[nodiscard]] const QVariantList& standings() const { return m_view.standings; }
    [[nodiscard]] const QVariant& ownPlace() const { return m_view.ownPlace; }
    [[nodiscard]] const QVariantList& leagueStandings() const { return m_view.leagueStandings; }
    [[nodiscard]] const QVariant& participantCount() const { return m_view.participantCount; }
    [[nodiscard]] GamePackageProgress* progressGrid() { return &m_progressGrid; }

    [[nodiscard]] RealtimeManager* realtimeManager() const { return m_manager.get(); }
    // A state read is running.
    [[nodiscard]] bool refreshing() const { return m_sync.refreshing(); }
    // The question in use: the current one, or during a reveal the last one seen.
    [[nodiscard]] const QJsonObject& questionInUse() const { return m_view.questionInUse; }

Q_SIGNALS:
    void configured();
    // The state, the answer or the connection changed: redraw.
    void changed();
    // The clock moved on (each tick), or anything else changed: the values that count time are read again.
    void ticked();
    // The standings, the player's place or the participant count differ from the last ones shown.
    void standingsChanged();
    // The notice changed (announced to assistive technologies).
    void noticeChanged();

private:
    [[nodiscard]] AccessTokenProvider* tokens() const;
    QCoro::Task<> resolveAndConnect();
    QCoro::Task<> connectRealtime();
    QCoro::Task<> readState();
    [[nodiscard]] static QCoro::Task<QJsonObject>
    loadResult(std::shared_ptr<GameplayApi> api, ResultLoader loader, QString tournamentId, QString token);
    void onPhase(RealtimePhase phase);
    void onEvent(const RealtimeEvent& event);
    void scheduleTick();
    // After any change: brings the view value and the rows up to date, then tells the view.
    void announce();
    void updateView();
    void updateRows();
    [[nodiscard]] std::optional<int> secondsUntil(const std::optional<QDateTime>& deadline,
                                                  int highest) const;
    [[nodiscard]] MainActionInput mainActionInput() const;

    LiveGameSessionSettings m_settings;
    const Clock* m_clock;
    AnswerSubmission m_answer;
    LiveGameStateSync m_sync;
    QPointer<SessionContext> m_session;
    std::shared_ptr<GameplayApi> m_api;
    QJsonObject m_record;
    QString m_tournamentId;
    QPointer<GameResultLoader> m_resultLoader;
    int m_applicationState = Qt::ApplicationActive;
    bool m_started = false;
    bool m_startPending = false;

    std::unique_ptr<RealtimeManager> m_manager;
    std::optional<QJsonObject> m_state;
    std::optional<QJsonObject> m_result;
    bool m_stateError = false;
    QString m_lastToken;
    QJsonObject m_lastQuestion;
    std::optional<RealtimePhase> m_lastSeenPhase;
    GamePackageProgress m_progressGrid;
    AnswerOptionRows m_optionRows;
    MediaChipRows m_mediaChipRows;
    // The question the rows were made for: another one replaces them.
    QJsonValue m_rowsInstance = QJsonValue(QJsonValue::Undefined);
    // What the state, the record and the last question show, made anew with each change.
    LiveGameView m_view;
};

} // namespace velmarisa
