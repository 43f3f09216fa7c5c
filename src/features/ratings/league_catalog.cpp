/*
 * Asks for the age leagues first and, unless they are enabled, for the ordinary ones, then
 * rebuilds both card models from that single answer. Applications and withdrawals share runChange,
 * which marks the league busy, sends the request and starts a new load on success. The screen may
 * be destroyed while a coroutine waits, so a QPointer is tested before members are touched again.
 */
#include "league_catalog.h"

#include "async/detached.h"
#include "network/api_failures.h"
#include "rating_labels.h"

#include <QPointer>

namespace velmarisa {

namespace {
constexpr int kNoticeMs = 4000;
const QString kStandard = QStringLiteral("STANDARD");
const QString kSpecial = QStringLiteral("SPECIAL");
} // namespace

LeagueCatalog::LeagueCatalog(QObject* parent) : RatingScreen(parent) {
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

bool LeagueCatalog::ageRegime() const {
    // Only a JSON true counts; a missing field, 1 or "true" means the standard regime.
    return m_answer.value(QLatin1String("enabled")) == QJsonValue(true);
}

QString LeagueCatalog::ratingLine() const {
    return QStringLiteral("Ваш рейтинг — ") +
           valueText(m_answer.value(QLatin1String("ratingTotal")), QStringLiteral("0"));
}

void LeagueCatalog::reload() {
    detached(reloadAndWait());
}

QCoro::Task<> LeagueCatalog::reloadAndWait() {
    if (m_loadState == LoadState::Failed)
        m_loadState = LoadState::Loading;
    // Set only when an answer is already shown; a first load or a retry after a failure appears as
    // Loading instead.
    m_reloading = m_loadState == LoadState::Ready;
    Q_EMIT changed();
    // The new number makes a load still under way stale: once load 2 starts, load 1 ends without
    // changing state or emitting loaded().
    co_await runLoad(++m_generation);
}

QCoro::Task<> LeagueCatalog::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        QJsonObject answer = co_await client->ageLeagues(token);
        if (!self)
            co_return;
        if (answer.value(QLatin1String("enabled")) != QJsonValue(true)) {
            const QString next = co_await accessToken();
            if (!self)
                co_return;
            answer = co_await client->leagues(next);
            if (!self)
                co_return;
        }
        if (generation != m_generation)
            co_return;
        m_answer = std::move(answer);
        m_loadState = LoadState::Ready;
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        m_loadState = LoadState::Failed;
    }
    // Reached after a failure too; m_answer is then still the last one received, and the cards are
    // rebuilt from it.
    m_reloading = false;
    updateRows();
    Q_EMIT changed();
    Q_EMIT loaded();
}

void LeagueCatalog::updateRows() {
    const QJsonObject standardAnswer = ageRegime() ? QJsonObject() : m_answer;
    m_standard.update(leagueCardsOf(standardAnswer, kStandard, m_busyCode));
    m_special.update(leagueCardsOf(standardAnswer, kSpecial, m_busyCode));
}

QString LeagueCatalog::limitedComment(const QString& text) const {
    return text.left(commentLimit());
}

void LeagueCatalog::apply(const QString& code, const QString& comment) {
    if (!session())
        return;
    // Cut first, trimmed second, so leading spaces use up the limit: one space and 1000 letters go
    // out as 999 letters.
    const QString message = limitedComment(comment).trimmed();
    detached(runChange(
        code,
        [api = api(), code, message](QString token) -> QCoro::Task<> {
            co_await api->applyToLeague(code, message, token);
        },
        QStringLiteral("Не удалось отправить заявку. Попробуйте ещё раз.")));
}

void LeagueCatalog::withdraw(const QString& code) {
    if (!session())
        return;
    QString applicationId;
    // The application id comes from the card itself, so nothing is sent unless the league is
    // listed as special with a withdrawal on offer.
    for (const LeagueCardRow& row : m_special.rows()) {
        if (row.code == code && row.offer == LeagueCardRow::Offer::Withdraw)
            applicationId = row.applicationId;
    }
    if (applicationId.isEmpty())
        return;
    detached(runChange(
        code,
        [api = api(), applicationId](QString token) -> QCoro::Task<> {
            co_await api->withdrawLeagueApplication(applicationId, token);
        },
        QStringLiteral("Не удалось отозвать заявку.")));
}

QCoro::Task<> LeagueCatalog::runChange(QString code, std::function<QCoro::Task<>(QString token)> request,
                                       QString failureText) {
    QPointer self(this);
    setBusyCode(code);
    // Another league's action may have started meanwhile; then the busy code is already its own.
    auto release = [&] {
        if (self && m_busyCode == code)
            setBusyCode({});
    };
    try {
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        // The request is a lambda coroutine that reads its captures from the closure, so the
        // closure must outlive it; taking `request` by value keeps it in this frame until the
        // await ends.
        co_await request(token);
        if (!self)
            co_return;
        reload();
    } catch (const RatingFailure&) {
        release();
        if (self)
            showNotice(failureText);
        co_return;
    } catch (...) {
        // No connection or an unusable sign-in: nothing to tell here, the handler of uncaught errors hears
        // it.
        release();
        throw;
    }
    release();
}

void LeagueCatalog::setBusyCode(const QString& code) {
    if (code == m_busyCode)
        return;
    m_busyCode = code;
    updateRows();
    Q_EMIT changed();
}

void LeagueCatalog::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    // Starting a running timer restarts it, so a second notice gets its full time. The empty text
    // set by the timeout starts nothing.
    if (!text.isEmpty())
        m_noticeTimer.start();
}

} // namespace velmarisa
