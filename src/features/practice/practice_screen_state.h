#pragma once

#include "features/practice/practice_view.h"
#include "session/session_context.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velmarisa {

class PracticeApi;

// "Тренировка": plays a practice game whose state the service holds. Shows the state last received and
// counts the open question down on the monotonic clock from the seconds the service gave; at zero it skips
// the question by itself. One request at a time; a failed one leaves its command stored for "Повторить".
class PracticeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The configuration, secure storage and clock; setting it opens the practice.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// What the screen shows below its subtitle.
    Q_PROPERTY(Display display READ display NOTIFY changed)
    /// A request is running: every action is disabled.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// The error text shown instead of the game; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// "Вопрос 3 из 8".
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    /// The seconds the open question has left, as the countdown shows them.
    Q_PROPERTY(int secondsShown READ secondsShown NOTIFY secondsChanged)
    /// The countdown ring's fill, seconds / 20.
    Q_PROPERTY(double ringProgress READ ringProgress NOTIFY secondsChanged)
    /// Fewer than 6 seconds are left.
    Q_PROPERTY(bool urgent READ urgent NOTIFY secondsChanged)
    /// The open question's text.
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    /// The open question's options (roles key and text), in the service's order.
    Q_PROPERTY(QAbstractItemModel* options READ options CONSTANT)
    /// How the last question ended, for the reveal's icon and colour.
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY changed)
    /// "Верно!", "Время вышло", "Вопрос пропущен" or "Неверно".
    Q_PROPERTY(QString revealHeading READ revealHeading NOTIFY changed)
    /// The right answer's text.
    Q_PROPERTY(QString correctText READ correctText NOTIFY changed)
    /// "Ваш ответ: …"; empty when nothing was chosen.
    Q_PROPERTY(QString selectedLine READ selectedLine NOTIFY changed)
    /// "Посмотреть итог" after the eighth question, "Далее" before.
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
    /// "6 из 8".
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    /// "Точность: 75%".
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY changed)

public:
    enum class Display { Loading, Failed, Question, Reveal, Finished };
    Q_ENUM(Display)
    enum class Outcome { Correct, Timeout, Skipped, Wrong };
    Q_ENUM(Outcome)

    static constexpr int kFullSeconds = 20;
    static constexpr int kUrgentBelowSeconds = 6;
    static constexpr std::chrono::milliseconds kTickInterval{250};

    explicit PracticeScreenState(QObject* parent = nullptr);
    ~PracticeScreenState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    // For tests, before the session is set: how long a request may take.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    [[nodiscard]] Display display() const;
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] int secondsShown() const { return m_secondsShown; }
    [[nodiscard]] double ringProgress() const { return double(m_secondsShown) / kFullSeconds; }
    [[nodiscard]] bool urgent() const { return m_secondsShown < kUrgentBelowSeconds; }
    [[nodiscard]] QString questionText() const { return m_view ? m_view->questionText : QString(); }
    [[nodiscard]] QAbstractItemModel* options() { return &m_options; }
    [[nodiscard]] Outcome outcome() const;
    [[nodiscard]] QString revealHeading() const;
    [[nodiscard]] QString correctText() const { return m_view ? m_view->correctText : QString(); }
    [[nodiscard]] QString selectedLine() const;
    [[nodiscard]] QString nextLabel() const;
    [[nodiscard]] QString scoreText() const;
    [[nodiscard]] QString accuracyText() const;

    // An option of the open question.
    Q_INVOKABLE void answer(const QString& key);
    // "Пропустить".
    Q_INVOKABLE void skip();
    // "Далее" / "Посмотреть итог".
    Q_INVOKABLE void next();
    // "Повторить": sends the stored command again, or reads the state again.
    Q_INVOKABLE void retry();
    // "Новая тренировка" and "Ещё раз": a new session.
    Q_INVOKABLE void startOver();

    // One beat of the countdown; the ticker calls it every 250 ms.
    void tick();

Q_SIGNALS:
    void changed();
    void secondsChanged();

private:
    using Request = std::function<QCoro::Task<QJsonObject>(PracticeApi&)>;
    void run(Request request);
    [[nodiscard]] QCoro::Task<> runRequest(Request request);
    void sendCommand(const QString& kind, const std::optional<QString>& optionKey);
    void receive(const QJsonObject& state);
    void showSeconds(int seconds);

    QPointer<SessionContext> m_session;
    std::chrono::milliseconds m_requestTimeout;
    std::shared_ptr<PracticeApi> m_api;
    std::optional<PracticeView> m_view;
    PracticeOptions m_options;
    bool m_busy = false;
    QString m_error;
    int m_secondsShown = kFullSeconds;
    int m_secondsAtReceipt = kFullSeconds;
    // The monotonic time the last state arrived: the stopwatch's start.
    std::optional<qint64> m_receivedAtMs;
    QTimer m_ticker;
};

} // namespace velmarisa
