/*
 * Loads the player's history and rating summary together and turns them into totals, history cards
 * and rating chips. Changing or resetting the filters stores them and starts a new load, which
 * shows Loading at once. The results go to show() only if no later load has begun; a failure of
 * either request leads to the Failed state.
 */
#include "rating_hub.h"

#include "async/detached.h"
#include "format/tournament_score.h"
#include "rating_labels.h"
#include "json/readers.h"

#include <QDate>

#include <QCoro/QCoroFuture>

namespace velmarisa {

namespace {
constexpr int kFirstFilterYear = 2020;
} // namespace

RatingHub::RatingHub(QObject* parent) : RatingScreen(parent) {}

// Each filter that is set adds 1, so a year and a league give 2 and the button reads "Фильтры: 2".
int RatingHub::activeFilterCount() const {
    return int(m_filters.year.has_value()) + int(!m_filters.seasonId.isEmpty()) +
           int(!m_filters.gameModeKey.isEmpty()) + int(!m_filters.leagueCode.isEmpty());
}

QString RatingHub::filterButtonText() const {
    const int count = activeFilterCount();
    return count == 0 ? QStringLiteral("Фильтры истории")
                      : QStringLiteral("Фильтры: ") + QString::number(count);
}

QList<int> RatingHub::years() const {
    // The session's clock decides the current year, with the system date standing in before there
    // is a session. The list runs from newest to oldest: 2023 gives 2023, 2022, 2021, 2020, and a
    // clock set before 2020 gives an empty list.
    const int current =
        session() ? session()->clock().now().toLocalTime().date().year() : QDate::currentDate().year();
    QList<int> years;
    for (int year = current; year >= kFirstFilterYear; --year)
        years.append(year);
    return years;
}

void RatingHub::load() {
    // Loading is announced before the task starts, so it cannot overwrite the state that the task
    // sets.
    m_state = State::Loading;
    Q_EMIT changed();
    detached(runLoad(++m_generation));
}

void RatingHub::applyFilters(int year, const QString& seasonId, const QString& gameModeKey,
                             const QString& leagueCode) {
    // A year of 0 or less means no year filter. Trimming makes a text of spaces empty, so it is
    // neither counted nor sent.
    m_filters = {.year = year > 0 ? std::optional<int>(year) : std::nullopt,
                 .seasonId = seasonId.trimmed(),
                 .gameModeKey = gameModeKey.trimmed(),
                 .leagueCode = leagueCode.trimmed()};
    load();
}

void RatingHub::resetFilters() {
    m_filters = {};
    load();
}

QCoro::Task<> RatingHub::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto ratings = api();
        // Copied before the first wait, so the request uses the filters this load was started
        // with.
        const HistoryFilters filters = m_filters;
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        // Both requests run at once; the load fails when either does.
        auto history = ratings->history(token, filters);
        auto summary = ratings->summary(token);
        // Both are awaited before a failure counts, so neither request is left behind unawaited.
        std::exception_ptr failure;
        QJsonArray historyList;
        QJsonArray summaryList;
        try {
            historyList = co_await std::move(history);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            summaryList = co_await std::move(summary);
        } catch (...) {
            // The history's error is kept when both requests fail.
            if (!failure)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
        if (!self || generation != m_generation)
            co_return;
        show(historyList, summaryList);
    } catch (...) {
        // An overtaken load must not report its failure over the newer load's state.
        if (!self || generation != m_generation)
            co_return;
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

void RatingHub::show(const QJsonArray& history, const QJsonArray& summary) {
    m_tournamentCount = int(history.size());
    m_winCount = 0;
    TournamentScore sum;
    QList<HistoryCardRow> cards;
    for (const QJsonValue value : history) {
        const QJsonObject entry = json::map(value);
        const QJsonValue place = entry.value(QLatin1String("place"));
        // A win is the number 1 only; a place given as text is not counted.
        if (place.isDouble() && place.toDouble() == 1.0)
            ++m_winCount;
        auto score = TournamentScore::tryRead(entry.value(QLatin1String("totalScoreExact")));
        // The exact score is preferred and totalScore is the fallback. An entry with neither adds
        // nothing to the sum but still counts as a tournament and gets a card.
        if (!score)
            score = TournamentScore::tryRead(entry.value(QLatin1String("totalScore")));
        if (score)
            sum = sum + *score;
        // Each entry adds one card, so the flag is true for the first entry alone.
        cards.append(historyCardRowOf(entry, cards.isEmpty()));
    }
    m_scoreSum = sum.display();
    QList<TextRow> chips;
    for (const QJsonObject& entry : json::maps(QJsonValue(summary))) {
        chips.append({scopeLabel(entry.value(QLatin1String("scopeType")).toString()) + QStringLiteral(": ") +
                      valueText(entry.value(QLatin1String("total")), QStringLiteral("0")) +
                      QStringLiteral(" · #") +
                      valueText(entry.value(QLatin1String("place")), QStringLiteral("—"))});
    }
    m_ratingChips.update(chips);
    m_history.update(cards);
    // An empty history counts as Empty only without filters; if a filter left nothing over, the
    // state is Ready. It is set after both models are filled, so changed() finds them up to date.
    m_state = history.isEmpty() && activeFilterCount() == 0 ? State::Empty : State::Ready;
    Q_EMIT changed();
}

} // namespace velmarisa
