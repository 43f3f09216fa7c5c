/*
 * Shows the age-league answer held by the catalogue and sends the player's move to another league.
 * The answer arrives through the catalogue's changed signal, and every rebuild of the rows takes
 * in the choice being sent. A move goes from requestChoice through the view's confirmation to
 * choose, then waits for the catalogue to reload before the buttons are released.
 */
#include "league_official.h"

#include "async/detached.h"
#include "format/league_badges.h"
#include "league_catalog.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

namespace {
// A free coroutine: its frame keeps the pointer even when the view that asked is gone.
QCoro::Task<> reloadCatalog(QPointer<LeagueCatalog> catalog) {
    if (catalog)
        co_await catalog->reloadAndWait();
}
} // namespace

void OfficialLeagues::setCatalog(LeagueCatalog* catalog) {
    if (m_catalog == catalog)
        return;
    // Without this the former catalogue would go on replacing the answer shown here.
    if (m_catalog)
        disconnect(m_catalog, nullptr, this, nullptr);
    m_catalog = catalog;
    if (catalog) {
        connect(catalog, &LeagueCatalog::changed, this, [this] {
            // The catalogue also signals busy marks and load starts. Outside the age regime its
            // ageAnswer is empty, so the last age answer is kept here instead of being wiped.
            if (m_catalog && m_catalog->ageRegime())
                setAnswer(m_catalog->ageAnswer());
        });
        setReload([guarded = QPointer(catalog)] { return reloadCatalog(guarded); });
        setAnswer(catalog->ageAnswer());
    }
    Q_EMIT catalogChanged();
}

void OfficialLeagues::setAnswer(const QJsonObject& answer) {
    // Most useful for catalogue signals that bring no new answer: the rows are then neither
    // rebuilt nor announced.
    if (answer == m_answer)
        return;
    m_answer = answer;
    updateRows();
    Q_EMIT changed();
}

void OfficialLeagues::updateRows() {
    m_rows.update(ageLeagueRowsOf(m_answer, m_choosing));
}

QJsonObject OfficialLeagues::current() const {
    return json::map(m_answer.value(QLatin1String("current")));
}

QJsonObject OfficialLeagues::listedLeague(const QJsonValue& code) const {
    // A league without "code" would compare equal to an undefined code, so an absent code must not
    // reach the loop.
    if (code.isUndefined() || code.isNull())
        return {};
    for (const QJsonObject& league : json::maps(m_answer.value(QLatin1String("leagues")))) {
        if (league.value(QLatin1String("code")) == code)
            return league;
    }
    return {};
}

QString OfficialLeagues::currentBadgeAsset() const {
    const QJsonValue code = current().value(QLatin1String("leagueCode"));
    if (code.isUndefined() || code.isNull())
        return {};
    return leagueBadgeAsset(std::nullopt, json::textForm(code)).value_or(QString());
}

QString OfficialLeagues::currentName() const {
    const QJsonObject league = listedLeague(current().value(QLatin1String("leagueCode")));
    // Empty both when no current league is given and when its code is not among the listed ones.
    if (league.isEmpty())
        return QStringLiteral("Сначала заполните профиль");
    return valueText(league.value(QLatin1String("name")), QString());
}

QString OfficialLeagues::currentRating() const {
    return valueText(current().value(QLatin1String("ratingTotal")), QStringLiteral("0")) +
           QStringLiteral(" рейтинговых баллов");
}

QString OfficialLeagues::groupLine() const {
    const QJsonObject base = listedLeague(m_answer.value(QLatin1String("baseLeagueCode")));
    if (base.isEmpty())
        return QStringLiteral("Для определения лиги укажите имя, город и дату рождения в профиле.");
    return QStringLiteral("Возрастная группа: ") + valueText(base.value(QLatin1String("name")), QString()) +
           QStringLiteral(". Можно выбрать свою или старшую группу.");
}

QString OfficialLeagues::lockedLine() const {
    if (current().value(QLatin1String("adminLocked")) != QJsonValue(true))
        return {};
    return QStringLiteral("Лига закреплена администратором. Для изменения обратитесь к организатору.");
}

void OfficialLeagues::requestChoice(const QString& code) {
    if (m_choosing)
        return;
    // Only a row that offers the move leads to a confirmation; an unknown code or any other offer
    // is ignored.
    for (const AgeLeagueRow& row : m_rows.rows()) {
        if (row.code == code && row.offer == AgeLeagueRow::Offer::Choose) {
            Q_EMIT confirmationRequested(code, row.confirmTitle);
            return;
        }
    }
}

void OfficialLeagues::choose(const QString& code) {
    if (m_choosing || !session())
        return;
    // Set before the coroutine starts, so a second call returns at the check above while this one
    // is being sent.
    m_choosing = code;
    m_errorLine.clear();
    updateRows();
    Q_EMIT changed();
    detached(runChoice(code));
}

QCoro::Task<> OfficialLeagues::runChoice(QString code) {
    QPointer self(this);
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        co_await client->chooseAgeLeague(code, token);
        if (!self)
            co_return;
        // Waiting here keeps the choice marked until the reload ends. A failed catalogue load is
        // caught inside LeagueCatalog and shows there, not as an error line here.
        if (m_reload)
            co_await m_reload();
    } catch (...) {
        if (self)
            m_errorLine = QStringLiteral("Не удалось изменить лигу. Обновите экран и попробуйте ещё раз.");
    }
    if (!self)
        co_return;
    // Cleared after success and failure alike. The rows are rebuilt here because setAnswer skips
    // an unchanged answer and would leave the choice marked.
    m_choosing.reset();
    updateRows();
    Q_EMIT changed();
}

void OfficialLeagues::reload() {
    if (m_reload)
        detached(m_reload());
}

} // namespace velmarisa
