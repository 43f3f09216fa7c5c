/*
 * Loads the player's league answer and derives the texts of a profile card from it. A load asks
 * for the age leagues first; unless these are enabled, it fetches the standard leagues and the
 * overall leaderboard together and merges the leaderboard's place into the leagues answer. The
 * outcome is kept as one optional JSON object, from which the texts are worked out on each read,
 * so one changed signal covers them all. A generation number lets only the latest load store its
 * outcome.
 */
#include "league_summary.h"

#include "async/detached.h"
#include "format/league_badges.h"
#include "league_cards.h"
#include "navigation/navigator.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

namespace {

// The overall leaderboard, or an empty answer when it cannot be had: the card does without the place.
QCoro::Task<QJsonObject> leaderboardOrEmpty(std::shared_ptr<RatingApi> client, QString token) {
    // Awaiting inside the try brings a failed request to this catch, so a missing leaderboard
    // costs the card only its place and not the leagues answer.
    try {
        co_return co_await client->leaderboard(token);
    } catch (...) {
        co_return QJsonObject();
    }
}

// Keeps an absent value apart from an empty text, which would still count as a given badge key or
// code.
std::optional<QString> optionalText(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return json::textForm(value);
}

} // namespace

void K4LeagueSummary::setNavigator(Navigator* navigator) {
    if (m_catalogue.setNavigator(navigator))
        Q_EMIT configured();
}

void K4LeagueSummary::openCatalogue() {
    m_catalogue.open(QStringLiteral("leagueCatalog"),
                     {{QStringLiteral("session"), QVariant::fromValue(session())}});
}

void K4LeagueSummary::load() {
    detached(runLoad(++m_generation));
}

// The card may be destroyed during a co_await, so self is tested before a member is touched again.
QCoro::Task<> K4LeagueSummary::runLoad(int generation) {
    QPointer self(this);
    std::optional<QJsonObject> result;
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        QJsonObject answer = co_await client->ageLeagues(token);
        if (!self)
            co_return;
        // Only a JSON true selects the age regime; a missing field, a number or the text "true"
        // leads to the standard leagues.
        if (answer.value(QLatin1String("enabled")) != QJsonValue(true)) {
            const QString next = co_await accessToken();
            if (!self)
                co_return;
            // Both at once; the leaderboard's own task never fails, so it is always awaited.
            auto board = leaderboardOrEmpty(client, next);
            // A catch handler cannot contain co_await, so the error is stored here and thrown
            // again once the leaderboard task has been awaited.
            std::exception_ptr failure;
            try {
                answer = co_await client->leagues(next);
            } catch (...) {
                failure = std::current_exception();
            }
            const QJsonObject leaderboard = co_await std::move(board);
            if (failure)
                std::rethrow_exception(failure);
            if (!self)
                co_return;
            const QJsonValue place =
                json::map(leaderboard.value(QLatin1String("me"))).value(QLatin1String("place"));
            // Null stands for a missing place, which globalPlaceLine() then skips because it is
            // not a number.
            answer.insert(QStringLiteral("globalPlace"), place.isUndefined() ? QJsonValue() : place);
        }
        result = std::move(answer);
    } catch (...) {
        // The card stays as for an empty answer.
    }
    // An overtaken load stops here: if load 1 ends after load 2 has started, 1 no longer equals
    // m_generation. self is tested first because the generation cannot be read from a destroyed
    // card.
    if (!self || generation != m_generation)
        co_return;
    // After a failure result holds nothing, so this also clears the answer of an earlier load.
    m_result = std::move(result);
    Q_EMIT changed();
}

bool K4LeagueSummary::ageRegime() const {
    return result().value(QLatin1String("enabled")) == QJsonValue(true);
}

// The first league in answer order that is STANDARD and has a membership object wins; without one
// the empty object makes the callers use their fallbacks.
QJsonObject K4LeagueSummary::standardLeague() const {
    for (const QJsonObject& league : json::maps(result().value(QLatin1String("leagues")))) {
        if (league.value(QLatin1String("kind")).toString() == QLatin1String("STANDARD") &&
            league.value(QLatin1String("membership")).isObject())
            return league;
    }
    return {};
}

QJsonObject K4LeagueSummary::currentAgeLeague() const {
    const QJsonValue code =
        json::map(result().value(QLatin1String("current"))).value(QLatin1String("leagueCode"));
    // Without this test an absent code would equal the absent code of a league that has none, and
    // that league would be taken as the current one.
    if (code.isUndefined() || code.isNull())
        return {};
    for (const QJsonObject& league : json::maps(result().value(QLatin1String("leagues")))) {
        if (league.value(QLatin1String("code")) == code)
            return league;
    }
    return {};
}

QString K4LeagueSummary::badgeAsset() const {
    if (ageRegime()) {
        const QJsonValue code =
            json::map(result().value(QLatin1String("current"))).value(QLatin1String("leagueCode"));
        return leagueBadgeAsset(std::nullopt, optionalText(code)).value_or(QString());
    }
    const QJsonObject league = standardLeague();
    return leagueBadgeAsset(optionalText(league.value(QLatin1String("badgeKey"))),
                            optionalText(league.value(QLatin1String("code"))))
        .value_or(QString());
}

QString K4LeagueSummary::name() const {
    const QJsonObject league = ageRegime() ? currentAgeLeague() : standardLeague();
    // The fallback names cover a league that was not found; a league found without a name gives an
    // empty text instead.
    if (league.isEmpty())
        return ageRegime() ? QStringLiteral("Определить лигу") : QStringLiteral("Мои лиги");
    return valueText(league.value(QLatin1String("name")), QString());
}

QString K4LeagueSummary::ratingLine() const {
    if (ageRegime())
        return valueText(
                   json::map(result().value(QLatin1String("current"))).value(QLatin1String("ratingTotal")),
                   QStringLiteral("0")) +
               QStringLiteral(" рейтинговых баллов");
    // Tests the optional itself, since result() turns a missing answer into an empty object and
    // would give a rating of 0 here.
    if (!m_result)
        return QStringLiteral("Уровень игры и специальные лиги");
    return QString::number(json::toInt(result().value(QLatin1String("ratingTotal")))) +
           QStringLiteral(" очков рейтинга");
}

QString K4LeagueSummary::hint() const {
    return ageRegime() ? QStringLiteral("Возрастная группа и выбор лиги") : QString();
}

QString K4LeagueSummary::nextLeagueLine() const {
    if (ageRegime())
        return {};
    const QJsonValue maxRating = standardLeague().value(QLatin1String("maxRating"));
    const double total = static_cast<double>(json::toInt(result().value(QLatin1String("ratingTotal"))));
    // Without a standard league maxRating is undefined, so it ends here as well, as does a rating
    // already above the bound.
    if (!maxRating.isDouble() || maxRating.toDouble() < total)
        return {};
    // The bound still belongs to the current league, hence the added 1: with maxRating 1499 and a
    // total of 1200 the line says 300, and at exactly 1499 it says 1.
    return QStringLiteral("До следующей лиги: ") + leagueNumberText(maxRating.toDouble() - total + 1) +
           QStringLiteral(" очков");
}

QString K4LeagueSummary::globalPlaceLine() const {
    if (ageRegime())
        return {};
    const QJsonValue place = result().value(QLatin1String("globalPlace"));
    if (!place.isDouble())
        return {};
    return QStringLiteral("Общий рейтинг: ") + leagueNumberText(place.toDouble()) + QStringLiteral(" место");
}

} // namespace velmarisa
