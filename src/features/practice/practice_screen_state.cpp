/*
 * Turns the player's actions and the timer's beats into practice requests, and the answers into
 * what the screen shows. Actions go through run, which admits one request at a time, and
 * runRequest, which awaits it and records either a new view through receive or an error text. Each
 * received state restarts the countdown; tick recomputes the seconds from it and skips the
 * question at zero. The texts are derived from m_view on demand, so changed() has to follow a
 * change of the view.
 */
#include "practice_screen_state.h"

#include "async/detached.h"
#include "features/practice/practice_api.h"
#include "network/api_failures.h"
#include "network/qa_http_client.h"

#include <cmath>

namespace velmarisa {

namespace {
const QString kExpiredText = QStringLiteral("Время тренировки истекло. Начните новую.");
const QString kNetworkText =
    QStringLiteral("Не удалось связаться с сервером. Ответ не потерян — повторите попытку.");
} // namespace

PracticeScreenState::PracticeScreenState(QObject* parent)
    : QObject(parent), m_requestTimeout(PracticeApi::kRequestTimeout) {
    // The ticker is set up here but started by setSession, once there is a client.
    m_ticker.setInterval(kTickInterval);
    connect(&m_ticker, &QTimer::timeout, this, &PracticeScreenState::tick);
}

// The ticker stops with the screen; a request still running finds the screen gone and drops its answer.
PracticeScreenState::~PracticeScreenState() = default;

void PracticeScreenState::setSession(SessionContext* session) {
    if (m_session == session)
        return;
    m_session = session;
    m_api = session ? std::make_shared<PracticeApi>(session->config(), session->http()->network(),
                                                    session->storage(), m_requestTimeout)
                    : nullptr;
    if (!m_api)
        return;
    run([](PracticeApi& api) { return api.open(); });
    m_ticker.start();
}

// The error comes first because the last view is kept after a failure; clearing the error brings
// that view back.
PracticeScreenState::Display PracticeScreenState::display() const {
    if (!m_error.isEmpty())
        return Display::Failed;
    if (!m_view)
        return Display::Loading;
    if (m_view->isFinished())
        return Display::Finished;
    return m_view->isQuestion() ? Display::Question : Display::Reveal;
}

QString PracticeScreenState::progressText() const {
    if (!m_view)
        return {};
    // The index counts from 0, so index 2 of 8 reads as question 3.
    return QStringLiteral("Вопрос %1 из %2").arg(m_view->questionIndex + 1).arg(m_view->questionCount);
}

PracticeScreenState::Outcome PracticeScreenState::outcome() const {
    const QString outcome = m_view ? m_view->outcome : QString();
    if (outcome == QLatin1String("CORRECT"))
        return Outcome::Correct;
    if (outcome == QLatin1String("TIMEOUT"))
        return Outcome::Timeout;
    if (outcome == QLatin1String("SKIPPED"))
        return Outcome::Skipped;
    // Any other outcome text, or no view yet, ends up here.
    return Outcome::Wrong;
}

QString PracticeScreenState::revealHeading() const {
    switch (outcome()) {
    case Outcome::Correct:
        return QStringLiteral("Верно!");
    case Outcome::Timeout:
        return QStringLiteral("Время вышло");
    case Outcome::Skipped:
        return QStringLiteral("Вопрос пропущен");
    case Outcome::Wrong:
        break;
    }
    return QStringLiteral("Неверно");
}

QString PracticeScreenState::selectedLine() const {
    if (!m_view || !m_view->selectedText)
        return {};
    return QStringLiteral("Ваш ответ: ") + *m_view->selectedText;
}

QString PracticeScreenState::nextLabel() const {
    // Index 7 is the eighth question, as indexes count from 0.
    return m_view && m_view->questionIndex == 7 ? QStringLiteral("Посмотреть итог") : QStringLiteral("Далее");
}

QString PracticeScreenState::scoreText() const {
    if (!m_view)
        return {};
    return QString::number(m_view->correct) + QStringLiteral(" из ") + QString::number(m_view->questionCount);
}

QString PracticeScreenState::accuracyText() const {
    if (!m_view)
        return {};
    // 100.0 keeps the division in floating point, and lround rounds halves up: 5 of 8 is 62.5 and
    // shows as 63.
    const long percent = std::lround(100.0 * m_view->correct / m_view->questionCount);
    return QStringLiteral("Точность: ") + QString::number(percent) + QStringLiteral("%");
}

void PracticeScreenState::answer(const QString& key) {
    sendCommand(QStringLiteral("ANSWER"), key);
}

void PracticeScreenState::skip() {
    sendCommand(QStringLiteral("SKIP"), std::nullopt);
}

void PracticeScreenState::next() {
    sendCommand(QStringLiteral("NEXT"), std::nullopt);
}

void PracticeScreenState::retry() {
    // open resends a pending command if there is one and otherwise fetches the state, so both
    // kinds of failure share this path.
    run([](PracticeApi& api) { return api.open(); });
}

void PracticeScreenState::startOver() {
    run([](PracticeApi& api) { return api.open(true); });
}

void PracticeScreenState::sendCommand(const QString& kind, const std::optional<QString>& optionKey) {
    if (!m_view)
        return;
    // The index comes from the view on screen, so the command names the question the player saw.
    const int index = m_view->questionIndex;
    run([kind, index, optionKey](PracticeApi& api) { return api.command(kind, index, optionKey); });
}

void PracticeScreenState::run(Request request) {
    // A call made while a request runs is dropped, not queued.
    if (m_busy || !m_api)
        return;
    m_busy = true;
    // Cleared before the signal, so the screen leaves the failed display as the request starts.
    m_error.clear();
    Q_EMIT changed();
    detached(runRequest(std::move(request)));
}

QCoro::Task<> PracticeScreenState::runRequest(Request request) {
    // The screen can be destroyed during the wait; after it, members may be touched only once this
    // pointer has been checked.
    QPointer self(this);
    // The client lives as long as its request, even when the screen closes meanwhile.
    const std::shared_ptr<PracticeApi> api = m_api;
    // Kept in a local because a failure can also arrive after the screen has gone.
    QString error;
    try {
        const QJsonObject state = co_await request(*api);
        if (!self)
            co_return;
        receive(state);
    } catch (const PracticeFailure& failure) {
        // A 401 gets the expiry text; another refusal, such as 503, gets the same text as a lost
        // connection.
        error = failure.statusCode() == 401 ? kExpiredText : kNetworkText;
    } catch (...) {
        error = kNetworkText;
    }
    if (!self)
        co_return;
    // Empty after a success, which leaves the failed display off.
    m_error = error;
    m_busy = false;
    Q_EMIT changed();
}

void PracticeScreenState::receive(const QJsonObject& state) {
    // Parsed into a local first, so a state that makes fromState throw leaves the previous view in
    // place.
    PracticeView view = PracticeView::fromState(state);
    // Compared before the move below replaces the old view. Equal options leave the model alone,
    // so its rows are not rebuilt.
    const bool newOptions = !m_view || m_view->options != view.options;
    m_view = std::move(view);
    if (newOptions)
        m_options.reset(m_view->options);
    m_secondsAtReceipt = m_view->secondsLeft;
    m_receivedAtMs = m_session ? m_session->clock().monotonicMs() : 0;
    showSeconds(m_secondsAtReceipt);
}

void PracticeScreenState::showSeconds(int seconds) {
    // The ticker beats four times a second, so most beats change nothing and stay silent.
    if (seconds == m_secondsShown)
        return;
    m_secondsShown = seconds;
    Q_EMIT secondsChanged();
}

void PracticeScreenState::tick() {
    // The error check also keeps a failed automatic skip from being sent again on the next beat.
    if (!m_session || !m_view || !m_view->isQuestion() || !m_error.isEmpty() || !m_receivedAtMs)
        return;
    // Whole seconds, rounded down: with 12 at receipt and 3900 ms gone, 3 are subtracted and 9 are
    // shown.
    const qint64 elapsedSeconds = (m_session->clock().monotonicMs() - *m_receivedAtMs) / 1000;
    const qint64 left = m_secondsAtReceipt - elapsedSeconds;
    // A late beat can make the remainder negative; the display stops at 0.
    showSeconds(static_cast<int>(std::max<qint64>(left, 0)));
    // An answer still under way at zero is not followed by a skip; the beats go on and check again
    // once it has finished.
    if (left <= 0 && !m_busy)
        skip();
}

} // namespace velmarisa
