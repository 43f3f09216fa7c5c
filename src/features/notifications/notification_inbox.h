#pragma once

#include "notification_destinations.h"
#include "notification_rows.h"
#include "notification_screen.h"

#include <QPointer>
#include <QTimer>

#include <optional>

namespace velmarisa {

// The inbox ("Уведомления"): the notifications in the order received, marking one or all as read, and
// opening a notification's destination. One action at a time: while one runs (a destination page
// included) the others are ignored. A reload keeps the rows shown until its answer comes, and asks for as
// many pages as were shown.
class NotificationInbox : public velmarisa::NotificationScreen {
    Q_OBJECT
    QML_ELEMENT
    /// Opens a notification's destination; without one, opening a notification fails.
    Q_PROPERTY(velmarisa::NotificationDestinations* destinations READ destinations WRITE setDestinations
                   NOTIFY destinationsChanged)
    /// Loading (before the first answer), Failed, Empty or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// "Непрочитанных: 2", or "Вы в курсе всех событий".
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    /// The notifications shown.
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
    /// The service has more notifications after the rows shown.
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    /// An action runs: rows cannot be opened, nothing else can start.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// A passing message; empty when none is shown.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // QML reaches only enumerators that begin with a capital letter.
    enum class State { Loading, Failed, Empty, Ready };
    Q_ENUM(State)

    static constexpr int kNoticeMs = 4000;

    explicit NotificationInbox(QObject* parent = nullptr);

    [[nodiscard]] NotificationDestinations* destinations() const { return m_destinations; }
    void setDestinations(NotificationDestinations* destinations);
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString heading() const;
    [[nodiscard]] NotificationRows* rows() { return &m_rows; }
    [[nodiscard]] bool hasMore() const { return m_nextCursor.has_value(); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // "Повторить", and the reload after a change.
    Q_INVOKABLE void load();
    // The next page of the inbox, after the rows shown.
    Q_INVOKABLE void loadMore();
    // Marks the notification at `row` as read when it is not, then opens its destination.
    Q_INVOKABLE void open(int row);
    // "Отметить все прочитанными".
    Q_INVOKABLE void readAll();

Q_SIGNALS:
    void destinationsChanged();
    void changed();
    void busyChanged();
    void noticeChanged();

protected:
    void begin() override { load(); }

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runLoadMore(int generation, QString cursor);
    [[nodiscard]] QCoro::Task<> runOpen(QJsonObject notification);
    [[nodiscard]] QCoro::Task<> runReadAll();
    // The action's outcome: a message when it failed, busy ends either way.
    void finishAction(const QString& message);
    void setBusy(bool busy);
    void showNotice(const QString& text);

    QPointer<NotificationDestinations> m_destinations;
    State m_state = State::Loading;
    int m_generation = 0;
    int m_pages = 0;
    std::optional<QString> m_nextCursor;
    NotificationRows m_rows;
    bool m_busy = false;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
