#pragma once

#include "fact_rows.h"
#include "session/session_context.h"
#include "tournament_detail_action.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

class AccessTokenProvider;
class GameplayApi;
class K4Favorites;
class TournamentApi;

// The state of the tournament detail screen: the load, the 4-second refresh while the application is in
// the foreground, the one action that fits the player, and the enrolment. Navigation is left to the view
// through the *Requested signals.
class K4TournamentDetail : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens, storage and the HTTP client of the screen's requests.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The favourite marks for the title bar's heart, kept in the session's storage.
    Q_PROPERTY(velmarisa::K4Favorites* favorites READ favorites NOTIFY configured)
    /// The tournament shown.
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY configured)
    /// Whether the application is in the foreground; refreshes happen only then, and one runs on return.
    Q_PROPERTY(bool applicationActive READ applicationActive WRITE setApplicationActive NOTIFY configured)
    /// Loading (first load pending), Failed (the load failed) or Ready.
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY changed)
    /// The displayed object: the tournament record with materials, activeGame and spectatorAccess.
    Q_PROPERTY(QVariantMap tournament READ tournament NOTIFY changed)
    /// A background refresh is under way.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    /// An enrolment is under way.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// Which action is offered.
    Q_PROPERTY(ActionKind actionKind READ actionKind NOTIFY changed)
    /// The action's label.
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    /// Whether the action can be pressed.
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY changed)
    /// The action takes the player into a game (the energetic style).
    Q_PROPERTY(bool actionEnergetic READ actionEnergetic NOTIFY changed)
    /// The action is drawn large.
    Q_PROPERTY(bool actionLarge READ actionLarge NOTIFY changed)
    /// The status badge text.
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    /// The title ("Турнир" when absent).
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The description; empty when the tournament has none.
    Q_PROPERTY(QString description READ description NOTIFY changed)
    /// The trophy picture's asset path.
    Q_PROPERTY(QString trophyAsset READ trophyAsset NOTIFY changed)
    /// The fact card's lines above its divider (factIcon, factCaption, factValue).
    Q_PROPERTY(QAbstractListModel* upperFacts READ upperFacts CONSTANT)
    /// The fact card's lines below its divider.
    Q_PROPERTY(QAbstractListModel* lowerFacts READ lowerFacts CONSTANT)
    /// The share of seats taken, 0..1.
    Q_PROPERTY(double seatsRatio READ seatsRatio NOTIFY changed)
    /// The spectator button is shown.
    Q_PROPERTY(bool spectatorEnabled READ spectatorEnabled NOTIFY changed)
    /// The eligibility message under the action; empty when none is shown.
    Q_PROPERTY(QString eligibilityMessage READ eligibilityMessage NOTIFY changed)
    /// A short-lived message (a failed profile fetch); empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // QML reaches only enumerators that begin with a capital letter.
    enum class LoadState { Loading, Failed, Ready };
    Q_ENUM(LoadState)
    enum class ActionKind {
        Results,
        ReturnToGame,
        Unavailable,
        CompleteProfile,
        ConfirmIdentity,
        EnterLobby,
        Enroll
    };
    Q_ENUM(ActionKind)

    explicit K4TournamentDetail(QObject* parent = nullptr);
    ~K4TournamentDetail() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] K4Favorites* favorites() const { return m_favorites.get(); }
    [[nodiscard]] const QString& tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString& tournamentId);
    [[nodiscard]] bool applicationActive() const { return m_applicationActive; }
    void setApplicationActive(bool active);
    // Production values are the defaults; tests shorten them before start().
    void setRefreshIntervalMs(int milliseconds) { m_refresh.setInterval(milliseconds); }
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] LoadState loadState() const { return m_loadState; }
    [[nodiscard]] QVariantMap tournament() const { return m_record.toVariantMap(); }
    [[nodiscard]] const QJsonObject& record() const { return m_record; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] ActionKind actionKind() const;
    [[nodiscard]] QString actionLabel() const { return action().label; }
    [[nodiscard]] bool actionEnabled() const { return action().enabled; }
    [[nodiscard]] bool actionEnergetic() const { return action().energetic; }
    [[nodiscard]] bool actionLarge() const { return action().large; }
    [[nodiscard]] QString statusLabel() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString description() const;
    [[nodiscard]] QString trophyAsset() const;
    [[nodiscard]] FactRows* upperFacts() { return &m_upperFacts; }
    [[nodiscard]] FactRows* lowerFacts() { return &m_lowerFacts; }
    [[nodiscard]] double seatsRatio() const;
    [[nodiscard]] bool spectatorEnabled() const;
    [[nodiscard]] QString eligibilityMessage() const;
    [[nodiscard]] const QString& notice() const { return m_notice; }

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Starts the refresh timer and the first load; once only.
    Q_INVOKABLE void start();
    // Loads again from the loading state (retry, and on return from the profile or identity screens).
    Q_INVOKABLE void load();
    // A background refresh, skipped unless the application is in the foreground and nothing else runs.
    Q_INVOKABLE void refresh();
    // Runs the offered action.
    Q_INVOKABLE void runAction();
    // Enrols (unless already registered) and asks for the lobby; nothing while an enrolment is busy.
    Q_INVOKABLE void enroll();
    // Fetches the profile and asks for the profile editor.
    Q_INVOKABLE void completeProfile();
    // Finds this tournament in the player's history and asks for its result, or says it is not ready yet.
    Q_INVOKABLE void openResult();

Q_SIGNALS:
    void configured();
    void changed();
    void noticeChanged();
    // Replace this screen by the lobby of the same tournament.
    void lobbyRequested();
    // Replace this screen by the live game of this active game record.
    void gameRequested(const QVariantMap& activeGame);
    // Open the player's result of this tournament.
    void resultRequested(const QString& resultRevisionId);
    // Open the profile editor with these records; load again on return.
    void profileEditingRequested(const QVariantMap& publicProfile, const QVariantMap& privateAccount);
    // Open the tournament identity confirmation; load again on return.
    void identityConfirmationRequested();

private:
    [[nodiscard]] TournamentDetailAction action() const;
    [[nodiscard]] AccessTokenProvider* tokens() const;
    void setRefreshing(bool refreshing);
    void setBusy(bool busy);
    void showNotice(const QString& text);
    // The displayed record, and the fact rows that follow it, changed in place.
    void showRecord(QJsonObject record);
    QCoro::Task<> runLoad(int generation);
    QCoro::Task<> runRefresh();
    QCoro::Task<> runEnrolment(bool registered);
    QCoro::Task<> runProfileCompletion();
    QCoro::Task<> runOpenResult();

    QPointer<SessionContext> m_session;
    std::shared_ptr<K4Favorites> m_favorites;
    QString m_tournamentId;
    std::shared_ptr<TournamentApi> m_api;
    std::shared_ptr<GameplayApi> m_gameplay;
    QTimer m_refresh;
    QTimer m_noticeTimer;
    bool m_started = false;
    bool m_applicationActive = true;
    LoadState m_loadState = LoadState::Loading;
    QJsonObject m_record;
    FactRows m_upperFacts;
    FactRows m_lowerFacts;
    int m_generation = 0;
    bool m_refreshing = false;
    bool m_busy = false;
    QString m_notice;
};

} // namespace velmarisa
