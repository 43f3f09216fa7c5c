/*
 * Runs the inbox's requests as detached coroutines and turns their answers into rows, a state and
 * passing messages. Paging, opening and marking all as read share one busy flag: the public method
 * takes it and the coroutine gives it back through finishAction, on failure too. A load does not
 * take that flag, so it can overlap an action; m_generation tells whether an answer still belongs
 * to the latest load. The object may be destroyed while a coroutine is suspended, so members are
 * touched after a wait only once the QPointer has been checked.
 */
#include "notification_inbox.h"

#include "async/detached.h"
#include "json/readers.h"

#include <stdexcept>

namespace velmarisa {

namespace {

const QString kActionFailed = QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.");

// The cursor of the page after this one; none when the answer has no "nextCursor" or a null or empty one.
std::optional<QString> nextCursorOf(const QJsonObject& page) {
    const QString cursor = json::textOrEmpty(page.value(QLatin1String("nextCursor")));
    return cursor.isEmpty() ? std::nullopt : std::optional<QString>(cursor);
}

} // namespace

NotificationInbox::NotificationInbox(QObject* parent) : NotificationScreen(parent) {
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        m_notice.clear();
        Q_EMIT noticeChanged();
    });
}

void NotificationInbox::setDestinations(NotificationDestinations* destinations) {
    if (m_destinations == destinations)
        return;
    m_destinations = destinations;
    Q_EMIT destinationsChanged();
}

QString NotificationInbox::heading() const {
    // Counts over the loaded rows only, so unread notifications on pages not yet fetched are left
    // out.
    const int unread = unreadCount(m_rows.rows());
    return unread > 0 ? QStringLiteral("Непрочитанных: ") + QString::number(unread)
                      : QStringLiteral("Вы в курсе всех событий");
}

void NotificationInbox::load() {
    if (m_state == State::Failed) {
        m_state = State::Loading;
        Q_EMIT changed();
    }
    // The new number makes every load and page request still under way stale.
    detached(runLoad(++m_generation));
}

// Gathers the pages in a local list and publishes them together, so a failure on a later page
// leaves the rows, page count and cursor as they were. With three pages shown and only two left at
// the service, the loop ends on the missing cursor and m_pages becomes 2.
QCoro::Task<> NotificationInbox::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto client = api();
        // m_pages is 0 until a load has succeeded, yet the first page must still be asked for.
        const int pages = std::max(1, m_pages);
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        QList<NotificationRow> rows;
        std::optional<QString> cursor;
        int loaded = 0;
        do {
            const QJsonObject page = co_await client->inbox(token, cursor);
            if (!self)
                co_return;
            rows.append(notificationRowsOf(page));
            cursor = nextCursorOf(page);
            ++loaded;
        } while (cursor && loaded < pages);
        if (generation != m_generation)
            co_return;
        m_rows.update(rows);
        m_pages = loaded;
        m_nextCursor = cursor;
        m_state = rows.isEmpty() ? State::Empty : State::Ready;
        Q_EMIT changed();
    } catch (...) {
        // The failure of a replaced load must not hide the result of the newer one.
        if (!self || generation != m_generation)
            co_return;
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

void NotificationInbox::loadMore() {
    if (m_busy || !m_nextCursor)
        return;
    setBusy(true);
    // Passes the current generation without raising it: this request extends the rows of that load
    // and replaces none.
    detached(runLoadMore(m_generation, *m_nextCursor));
}

QCoro::Task<> NotificationInbox::runLoadMore(int generation, QString cursor) {
    QPointer self(this);
    QString message;
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonObject page = co_await client->inbox(token, cursor);
        if (!self)
            co_return;
        // A reload that began meanwhile decides the rows.
        if (generation == m_generation) {
            m_rows.update(m_rows.rows() + notificationRowsOf(page));
            m_nextCursor = nextCursorOf(page);
            // Counted so that the next reload fetches this page as well.
            ++m_pages;
            Q_EMIT changed();
        }
    } catch (...) {
        if (!self)
            co_return;
        message = kActionFailed;
    }
    finishAction(message);
}

void NotificationInbox::open(int row) {
    if (m_busy || row < 0 || row >= m_rows.rowCount())
        return;
    setBusy(true);
    // The coroutine gets its own copy of the record, as the reload it starts may replace the rows
    // while it waits.
    detached(runOpen(m_rows.rows().at(row).record));
}

QCoro::Task<> NotificationInbox::runOpen(QJsonObject notification) {
    QPointer self(this);
    QString message;
    try {
        const NotificationRow row{notification};
        if (row.unread()) {
            const auto client = api();
            const QString token = co_await accessToken();
            if (!self)
                co_return;
            co_await client->read(token, row.id());
            if (!self)
                co_return;
            // Not awaited: the destination opens while the rows refresh, and a failed reload shows
            // in the state, not as this action's message.
            load();
        }
        // Checked only here, after the waits, because the QPointer may have become null meanwhile;
        // the exception ends in the catch below as the general failure message.
        if (!m_destinations)
            throw std::runtime_error("the inbox has no destinations to open");
        message = co_await m_destinations->open(notification);
        if (!self)
            co_return;
    } catch (...) {
        if (!self)
            co_return;
        message = kActionFailed;
    }
    finishAction(message);
}

void NotificationInbox::readAll() {
    if (m_busy)
        return;
    setBusy(true);
    detached(runReadAll());
}

QCoro::Task<> NotificationInbox::runReadAll() {
    QPointer self(this);
    QString message;
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        co_await client->readAll(token);
        if (!self)
            co_return;
        load();
    } catch (...) {
        if (!self)
            co_return;
        message = kActionFailed;
    }
    finishAction(message);
}

void NotificationInbox::finishAction(const QString& message) {
    if (!message.isEmpty())
        showNotice(message);
    setBusy(false);
}

void NotificationInbox::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void NotificationInbox::showNotice(const QString& text) {
    m_notice = text;
    // Starting a running timer again gives the new message its full interval.
    m_noticeTimer.start();
    Q_EMIT noticeChanged();
}

} // namespace velmarisa
