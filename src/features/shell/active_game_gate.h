#pragma once

#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// Before the shell shows its sections it asks the service whether the player has an unfinished game and
// offers to return to it. While the answer is pending or after it failed, the sections stay hidden.
// Navigation between sections is left to the view through sectionRequested.
class ActiveGameGate : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens and the HTTP client of the active-game query.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// What stands in the sections' place.
    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    /// The last answer of the active-game query (the record handed to the game screen).
    Q_PROPERTY(QVariantMap activeGame READ activeGame NOTIFY changed)
    /// A game is running and the player has not yet chosen to return: the home section offers the return.
    Q_PROPERTY(bool offersReturn READ offersReturn NOTIFY changed)

public:
    enum class Stage {
        Checking, // the query is running
        Failed,   // the query failed; the sections stay hidden until a retry succeeds
        Game,     // the player returns to the running game
        Sections, // no game, or a game the player has not chosen to return to yet
    };
    Q_ENUM(Stage)

    explicit ActiveGameGate(QObject* parent = nullptr);
    ~ActiveGameGate() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] Stage stage() const { return m_stage; }
    [[nodiscard]] QVariantMap activeGame() const { return m_activeGame; }
    [[nodiscard]] bool offersReturn() const { return m_stage == Stage::Sections && gameRunning(); }

    void classBegin() override {}
    // The query runs once when the shell is entered.
    void componentComplete() override { check(); }

    // Runs the active-game query (the retry of the failure page).
    Q_INVOKABLE void check();
    // The player chose to return to the running game; the choice holds for the life of the shell.
    Q_INVOKABLE void acceptResume();
    // The player left the game from its screen: the tournaments section, and no game until the next check.
    Q_INVOKABLE void leaveGame();
    // The player finished viewing the result: the rating section, and the query again.
    Q_INVOKABLE void finishResult();

Q_SIGNALS:
    void configured();
    void changed();
    // The view selects this section of the shell.
    void sectionRequested(int section);

private:
    [[nodiscard]] QCoro::Task<> runCheck(int generation);
    [[nodiscard]] bool gameRunning() const;
    void settle(QVariantMap activeGame);

    QPointer<SessionContext> m_session;
    Stage m_stage = Stage::Checking;
    QVariantMap m_activeGame;
    bool m_resumeAccepted = false;
    int m_generation = 0;
};

} // namespace velmarisa
