/*
 * Keeps one set of standings rows and one league filter, and works out the filter entries, cards,
 * count and note from them on every read, without a cache. Both setters keep the filter valid,
 * either kAll or a code that some row has, and the other methods rely on this. The row selection
 * sits in shownRows(), which the count, the note and the cards share, so they agree.
 */
#include "tournament_standings_state.h"

#include "features/results/qml_json.h"
#include "features/results/standings_text.h"
#include "format/league_badges.h"
#include "format/public_player_name.h"
#include "format/tournament_score.h"
#include "json/readers.h"

#include <QJsonObject>

namespace velmarisa {

namespace {

QString leagueCodeOf(const QJsonObject& row) {
    const QJsonValue code = row.value(QLatin1String("leagueCode"));
    return code.isString() ? code.toString() : QString();
}

bool isOwn(const QJsonObject& row) {
    return row.value(QLatin1String("own")).toBool();
}

} // namespace

TournamentStandingsState::TournamentStandingsState(QObject* parent) : QObject(parent) {}

void TournamentStandingsState::setRows(const QVariant& rows) {
    m_rowsValue = rows;
    // A value that does not convert to an array leaves no rows, while rowsValue() still returns it
    // as given.
    m_rows = jsonFromQml(rows).toArray();
    // New rows may lack the selected league; without this reset the list would be empty while
    // filterIndex() gave 0, the entry for all rows.
    if (!leagues().contains(m_filter))
        m_filter = kAll;
    Q_EMIT rowsChanged();
    Q_EMIT changed();
}

void TournamentStandingsState::setFilter(const QString& filter) {
    // Comparing after the fallback means that an unknown code, given while all rows are shown,
    // changes and emits nothing.
    const QString next = leagues().contains(filter) ? filter : kAll;
    if (next == m_filter)
        return;
    m_filter = next;
    Q_EMIT changed();
}

QStringList TournamentStandingsState::leagues() const {
    QStringList codes;
    for (const QJsonValue row : m_rows) {
        const QJsonValue code = row.toObject().value(QLatin1String("leagueCode"));
        if (code.isString() && !codes.contains(code.toString()))
            codes.append(code.toString());
    }
    return codes;
}

QVariantList TournamentStandingsState::filterOptions() const {
    const QStringList codes = leagues();
    if (codes.isEmpty())
        return {};
    QString ownLeague;
    // The first own row decides which league gets the mark; later rows are not looked at.
    for (const QJsonValue value : m_rows) {
        const QJsonObject row = value.toObject();
        if (isOwn(row)) {
            ownLeague = leagueCodeOf(row);
            break;
        }
    }
    QVariantList options{QVariantMap{{QStringLiteral("value"), kAll},
                                     {QStringLiteral("label"), QStringLiteral("Общий зачёт")}}};
    for (const QString& code : codes) {
        QString label = publicLeagueName(code);
        if (code == ownLeague)
            label += QStringLiteral(" · моя");
        options.append(QVariantMap{{QStringLiteral("value"), code}, {QStringLiteral("label"), label}});
    }
    return options;
}

int TournamentStandingsState::filterIndex() const {
    // Entry 0 is kAll and the codes follow in leagues() order, hence the plus one: with leagues A
    // and B and filter B, indexOf gives 1 and the result is 2.
    return m_filter == kAll ? 0 : static_cast<int>(leagues().indexOf(m_filter)) + 1;
}

QJsonArray TournamentStandingsState::shownRows() const {
    if (m_filter == kAll)
        return m_rows;
    QJsonArray shown;
    for (const QJsonValue row : m_rows) {
        if (leagueCodeOf(row.toObject()) == m_filter)
            shown.append(row);
    }
    return shown;
}

QString TournamentStandingsState::countText() const {
    return QStringLiteral("Участников: ") + QString::number(shownRows().size());
}

QString TournamentStandingsState::note() const {
    if (m_filter != kAll && shownRows().size() == 1)
        return QStringLiteral("В этой лиге один участник. Отдельный зачёт не проводится.");
    return {};
}

QVariantList TournamentStandingsState::cards() const {
    const bool all = m_filter == kAll;
    QVariantList cards;
    for (const QJsonValue value : shownRows()) {
        const QJsonObject row = value.toObject();
        const QJsonValue place = row.value(QLatin1String("place"));
        // Under a league filter the place is the one within the league; a missing or null one
        // shows a dash.
        const QString placeText = standingsText(all ? place : row.value(QLatin1String("leaguePlace")))
                                      .value_or(QStringLiteral("—"));
        const bool own = isOwn(row);
        const QJsonValue league = row.value(QLatin1String("leagueCode"));
        const bool hasLeague = !league.isNull() && !league.isUndefined();
        // The seed comes from the overall place under either kind of filter, so a card keeps it
        // when the filter changes: place 11 gives 11 % 8 = 3.
        cards.append(QVariantMap{
            {QStringLiteral("placeText"), placeText},
            {QStringLiteral("avatarKey"), row.value(QLatin1String("avatarKey")).toString()},
            {QStringLiteral("seed"), static_cast<int>(json::toInt(place) % 8)},
            {QStringLiteral("name"), publicPlayerName(row) + (own ? QStringLiteral(" · вы") : QString())},
            {QStringLiteral("leagueName"), hasLeague ? publicLeagueName(league) : QString()},
            {QStringLiteral("score"), formatTournamentScore(row.value(QLatin1String("totalScore")),
                                                            row.value(QLatin1String("totalScoreExact")))},
            {QStringLiteral("own"), own},
        });
    }
    return cards;
}

} // namespace velmarisa
