/*
 * Derives what the live standings panel shows from inputs set by QML. The input setters store
 * their value and emit inputChanged, which runs update(); selectLeague() calls update() directly.
 * update() picks the rows of the selected league or the overall ones, refreshes the row model and
 * the chips, and then emits changed. The header, own place and heights are not cached: they are
 * computed on each read from the same inputs, so they rely on changed to be read again.
 */
#include "game_live_standings_state.h"

#include "features/results/league_short_name.h"
#include "features/results/qml_json.h"
#include "features/results/standings_text.h"
#include "format/league_badges.h"
#include "format/tournament_score.h"
#include "json/readers.h"

#include <algorithm>
#include <cmath>

namespace velmarisa {

namespace {

const QString kSeparator = QStringLiteral(" · ");

bool present(const QJsonValue& value) {
    return !value.isNull() && !value.isUndefined();
}

LiveStandingsRow liveRow(const QJsonObject& row, int position) {
    LiveStandingsRow shown;
    // A row without a usable place takes its 1-based position, so the third row shows "3.". The
    // crown below tests this resolved text, so a first row without a place gets it too.
    const QString place =
        standingsText(row.value(QLatin1String("place"))).value_or(QString::number(position));
    shown.placeText = place + u'.';
    shown.crown = place == QLatin1String("1");
    shown.isSelf = row.value(QLatin1String("isSelf")).toBool();
    const QString name = GameLiveStandingsState::rowName(row);
    shown.name = shown.isSelf ? name + QStringLiteral(" · вы") : name;
    const QJsonValue total = row.value(QLatin1String("totalScore"));
    // A missing or null total is formatted as 0, so a participant who has not scored yet still
    // shows a number.
    shown.score = formatTournamentScore(present(total) ? total : QJsonValue(0),
                                        row.value(QLatin1String("totalScoreExact")));
    // Built from the plain name, because the player's own row gets its spoken mark at the end
    // instead of the visible suffix.
    shown.accessibleText = place + QStringLiteral(" место, ") + name + QStringLiteral(", ") + shown.score +
                           QStringLiteral(" очков");
    if (shown.isSelf)
        shown.accessibleText += QStringLiteral(", это вы");
    return shown;
}

} // namespace

GameLiveStandingsState::GameLiveStandingsState(QObject* parent) : QObject(parent) {
    // Connected in the constructor, so that any input set later, in any order, rebuilds the rows
    // and chips.
    connect(this, &GameLiveStandingsState::inputChanged, this, &GameLiveStandingsState::update);
}

QString GameLiveStandingsState::rowName(const QJsonObject& row) {
    const QJsonValue displayName = row.value(QLatin1String("displayName"));
    QString name = present(displayName) ? json::textForm(displayName) : QStringLiteral("Участник");
    const QJsonValue city = row.value(QLatin1String("city"));
    if (city.isString() && !city.toString().isEmpty())
        name += kSeparator + city.toString();
    return name;
}

void GameLiveStandingsState::setRows(const QVariant& rows) {
    // The value is kept twice: as given, for reading the property back, and as a parsed array for
    // the logic. Anything that is not an array becomes an empty one.
    m_rows = rows;
    m_overallRows = jsonFromQml(rows).toArray();
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setOwnPlace(const QVariant& ownPlace) {
    m_ownPlace = jsonFromQml(ownPlace);
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setLeagueBlocks(const QVariant& blocks) {
    m_blocks = blocks;
    m_blockArray = jsonFromQml(blocks).toArray();
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setParticipantCount(const QVariant& count) {
    m_participantCount = jsonFromQml(count);
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setCompact(bool compact) {
    if (m_compact == compact)
        return;
    m_compact = compact;
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setFill(bool fill) {
    if (m_fill == fill)
        return;
    m_fill = fill;
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setTextScale(qreal scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (qFuzzyCompare(m_textScale, scale) || !(scale > 0))
        return;
    m_textScale = scale;
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::setWindowHeight(qreal height) {
    if (qFuzzyCompare(m_windowHeight, height))
        return;
    m_windowHeight = height;
    Q_EMIT inputChanged();
}

void GameLiveStandingsState::selectLeague(const QString& code) {
    if (m_selected == code)
        return;
    // The code is stored even if no block has it. The panel then shows the overall rows, and
    // switches to the league once a block with that code arrives.
    m_selected = code;
    update();
}

QList<QJsonObject> GameLiveStandingsState::blocks() const {
    return json::maps(m_blockArray);
}

std::optional<QJsonObject> GameLiveStandingsState::selectedBlock() const {
    // Without this check an empty selection, which means all leagues, would match a block whose
    // code is an empty string.
    if (m_selected.isEmpty())
        return std::nullopt;
    for (const QJsonObject& block : blocks()) {
        const QJsonValue code = block.value(QLatin1String("leagueCode"));
        if (code.isString() && code.toString() == m_selected)
            return block;
    }
    return std::nullopt;
}

QJsonArray GameLiveStandingsState::rowsShown() const {
    // A selected league shows its own rows even when it has none yet.
    if (const auto block = selectedBlock(); block && block->value(QLatin1String("rows")).isArray())
        return block->value(QLatin1String("rows")).toArray();
    return m_overallRows;
}

QVariantList GameLiveStandingsState::makeChips() const {
    const QList<QJsonObject> all = blocks();
    if (all.isEmpty())
        return {};
    // Taken from the block found, not from the stored code: when the selected league is not among
    // the blocks, the chip for all leagues is highlighted, in step with the rows shown.
    const bool anySelected = selectedBlock().has_value();
    QVariantList chips{QVariantMap{{QStringLiteral("code"), QString()},
                                   {QStringLiteral("label"), QStringLiteral("Все лиги")},
                                   {QStringLiteral("selected"), !anySelected}}};
    for (const QJsonObject& block : all) {
        const QJsonValue code = block.value(QLatin1String("leagueCode"));
        // A block without a text code could not be selected by its chip, so it gets none.
        if (!code.isString())
            continue;
        chips.append(QVariantMap{{QStringLiteral("code"), code.toString()},
                                 {QStringLiteral("label"), shortLeagueName(code.toString())},
                                 {QStringLiteral("selected"), anySelected && code.toString() == m_selected}});
    }
    return chips;
}

QString GameLiveStandingsState::header() const {
    const auto block = selectedBlock();
    QString title;
    if (block)
        title = publicLeagueName(block->value(QLatin1String("leagueCode")));
    else if (!blocks().isEmpty())
        title = QStringLiteral("Все лиги");
    else
        title = QStringLiteral("Участники");
    // The count comes from the selected block, then from the overall count, and last from the
    // number of rows shown. With no numeric count and 12 overall rows the header ends in "12".
    std::optional<QString> count;
    if (block && block->value(QLatin1String("participantCount")).isDouble())
        count = standingsText(block->value(QLatin1String("participantCount")));
    if (!count && m_participantCount.isDouble())
        count = standingsText(m_participantCount);
    return title + kSeparator + count.value_or(QString::number(rowsShown().size()));
}

QString GameLiveStandingsState::ownPlaceText() const {
    std::optional<QString> place;
    if (const auto block = selectedBlock())
        place = standingsText(block->value(QLatin1String("ownPlace")));
    if (!place)
        place = standingsText(m_ownPlace);
    return place ? QStringLiteral("Вы: ") + *place + QStringLiteral(" место") : QStringLiteral("Вы: —");
}

qreal GameLiveStandingsState::rowHeight() const {
    // Fill mode takes precedence over compact. Rounding up keeps whole pixels: 23 at a scale of
    // 1.25 is 28.75, so the row is 29 high.
    if (m_fill)
        return std::ceil(kFillRowHeight * m_textScale);
    return m_compact ? kCompactRowHeight : kRowHeight;
}

qreal GameLiveStandingsState::listHeight() const {
    // The list reserves room for at least one row even when empty. With rows of 29, 3 rows give
    // 87, and 12 rows give 290 in a window of 1000 but 232 in one of 800.
    const int most = m_windowHeight < kLowWindowHeight ? 8 : 10;
    return rowHeight() * std::clamp(m_shownRows.count(), 1, most);
}

void GameLiveStandingsState::update() {
    QList<LiveStandingsRow> shown;
    const QJsonArray rows = rowsShown();
    for (qsizetype i = 0; i < rows.size(); ++i)
        shown.append(liveRow(rows.at(i).toObject(), static_cast<int>(i) + 1));
    // The rows must be replaced before changed is emitted, because listHeight() reads their count.
    m_shownRows.replace(shown);
    if (QVariantList chips = makeChips(); chips != m_chips) {
        m_chips = std::move(chips);
        Q_EMIT chipsChanged();
    }
    Q_EMIT changed();
}

} // namespace velmarisa
