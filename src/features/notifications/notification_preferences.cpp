/*
 * Loads the notification switches and saves changes to them in detached coroutines. Each load
 * takes a new generation number, and an answer or failure is applied only if its number is still
 * the latest. Because the object can be destroyed while a request waits, each coroutine tests a
 * QPointer to itself after resuming, before it touches a member.
 */
#include "notification_preferences.h"

#include "async/detached.h"

namespace velmarisa {

void NotificationPreferences::load() {
    // Only a failed screen goes back to Loading; a reload after a saved change keeps the current
    // rows in place until the answer comes.
    if (m_state == State::Failed) {
        m_state = State::Loading;
        Q_EMIT changed();
    }
    detached(runLoad(++m_generation));
}

QCoro::Task<> NotificationPreferences::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonArray preferences = co_await client->preferences(token);
        // If load 2 starts while load 1 waits, answer 1 finds 1 != 2 and is dropped.
        if (!self || generation != m_generation)
            co_return;
        m_rows.update(preferenceRowsOf(preferences));
        m_state = State::Ready;
        Q_EMIT changed();
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

void NotificationPreferences::change(int row, bool enabled) {
    if (m_busy || row < 0 || row >= m_rows.rowCount() || m_rows.rows().at(row).mandatory)
        return;
    setBusy(true);
    setErrorLine({});
    // The row is passed by value, so the coroutine holds its own copy while a reload may replace
    // the model's rows.
    detached(runChange(m_rows.rows().at(row), enabled));
}

QCoro::Task<> NotificationPreferences::runChange(PreferenceRow row, bool enabled) {
    QPointer self(this);
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        co_await client->setPreference(token, row.category, row.channel, enabled);
        if (!self)
            co_return;
        load();
    } catch (...) {
        if (!self)
            co_return;
        setErrorLine(QStringLiteral("Изменение не сохранено. Попробуйте ещё раз."));
    }
    setBusy(false);
}

void NotificationPreferences::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void NotificationPreferences::setErrorLine(const QString& line) {
    if (line == m_errorLine)
        return;
    m_errorLine = line;
    Q_EMIT errorLineChanged();
}

} // namespace velmarisa
