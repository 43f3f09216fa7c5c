/*
 * Decides from the service's active-game answer whether the shell shows its sections or the
 * running game. check() starts a detached runCheck(), whose answer goes through settle() to pick
 * the stage, while an exception leads to Failed. m_generation numbers the queries, and only the
 * one holding the current number may change the state.
 */
#include "active_game_gate.h"

#include "async/detached.h"
#include "features/gameplay/gameplay_api.h"
#include "features/shell/product_shell.h"

#include <stdexcept>

namespace velmarisa {

ActiveGameGate::ActiveGameGate(QObject* parent) : QObject(parent) {}

ActiveGameGate::~ActiveGameGate() = default;

void ActiveGameGate::setSession(SessionContext* session) {
    m_session = session;
    Q_EMIT configured();
}

bool ActiveGameGate::gameRunning() const {
    // Only a JSON true counts: "true" as text or a missing key is no game.
    const QVariant active = m_activeGame.value(QStringLiteral("active"));
    return active.typeId() == QMetaType::Bool && active.toBool();
}

void ActiveGameGate::check() {
    m_stage = Stage::Checking;
    Q_EMIT changed();
    // A second check() raises the number from 1 to 2, so the first query, still holding 1, drops
    // its answer or its error.
    detached(runCheck(++m_generation));
}

QCoro::Task<> ActiveGameGate::runCheck(int generation) {
    QPointer self(this);
    try {
        if (!m_session)
            throw std::runtime_error("the gate has no session");
        GameplayApi api(m_session->config(), m_session->http());
        const QString token = co_await m_session->tokens().validAccessToken();
        // self must be tested first, because m_generation is itself a member of the object that
        // may be gone.
        if (!self || generation != m_generation)
            co_return;
        const QJsonObject answer = co_await api.active(token);
        if (!self || generation != m_generation)
            co_return;
        settle(answer.toVariantMap());
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        m_stage = Stage::Failed;
        Q_EMIT changed();
    }
}

void ActiveGameGate::settle(QVariantMap activeGame) {
    m_activeGame = std::move(activeGame);
    // gameRunning() reads m_activeGame, so the new answer has to be stored before this line.
    m_stage = gameRunning() && m_resumeAccepted ? Stage::Game : Stage::Sections;
    Q_EMIT changed();
}

void ActiveGameGate::acceptResume() {
    // Remembered in any stage: if accepted while a query runs, settle() applies it when the answer
    // arrives.
    m_resumeAccepted = true;
    if (m_stage == Stage::Sections && gameRunning()) {
        m_stage = Stage::Game;
        Q_EMIT changed();
    }
}

void ActiveGameGate::leaveGame() {
    ++m_generation; // a query still on its way must not bring the game back
    Q_EMIT sectionRequested(ProductShell::tournaments);
    settle({{QStringLiteral("active"), false}});
}

void ActiveGameGate::finishResult() {
    Q_EMIT sectionRequested(ProductShell::rating);
    check();
}

} // namespace velmarisa
