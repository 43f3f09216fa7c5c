/*
 * Groups the session's question cells by topic and works out the sizes of the grid that shows
 * them. setProgress rebuilds m_rows, and rowList turns them into maps that QML can read; the sizes
 * are computed on each read from the width, the window height and the compact flag. Setters ignore
 * an unchanged value and otherwise emit the one changed() signal shared by all the non-constant
 * properties. The counter takes its tones from cellFor, as the rows do, so the two cannot
 * disagree.
 */
#include "game_package_progress.h"

#include "live_game_labels.h"
#include "json/readers.h"

#include <algorithm>

namespace velmarisa {

namespace {
// The comparison is strict: a compact grid of exactly 340 already gets the wider labels and gaps.
constexpr double kNarrowGrid = 340;
constexpr int kLeastColumns = 8;
constexpr double kLeastCellWidth = 16;

// Cells whose topic is not a string share one row under this substitute name.
QString topicOf(const QJsonObject& cell) {
    const QJsonValue topic = cell.value(QLatin1String("topic"));
    return topic.isString() ? topic.toString() : QStringLiteral("Без темы");
}
} // namespace

void GamePackageProgress::setProgress(const QJsonValue& progress) {
    const QList<QJsonObject> cells = json::maps(progress);
    if (cells == m_cells)
        return;
    m_cells = cells;
    m_rows.clear();
    // Rows keep the order in which topics first appear, and cells their order within a topic:
    // topics A, B, A give row A with two cells, then row B with one.
    for (const QJsonObject& cell : m_cells) {
        const QString topic = topicOf(cell);
        auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.topic == topic; });
        if (row == m_rows.end()) {
            m_rows.append(Row{topic, {}});
            // Appending may move the list's storage, so the iterator found before it must not be
            // used again.
            row = m_rows.end() - 1;
        }
        row->cells.append(cellFor(cell));
    }
    Q_EMIT changed();
}

void GamePackageProgress::setWidth(double width) {
    // qFuzzyCompare does not work when one value is 0, which is the initial width; adding 1 to
    // both sides avoids that.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    Q_EMIT changed();
}

void GamePackageProgress::setCompact(bool compact) {
    if (compact == m_compact)
        return;
    m_compact = compact;
    Q_EMIT changed();
}

void GamePackageProgress::setWindowHeight(double height) {
    if (qFuzzyCompare(height + 1, m_windowHeight + 1))
        return;
    m_windowHeight = height;
    Q_EMIT changed();
}

QString GamePackageProgress::countText() const {
    // A cell counts as done when it is drawn as answered; an unknown status is drawn as still ahead.
    const auto done = std::count_if(m_cells.begin(), m_cells.end(), [](const QJsonObject& cell) {
        const QString tone = cellFor(cell).tone;
        return tone != QLatin1String("upcoming") && tone != QLatin1String("current");
    });
    // For example, cells with CORRECT, SKIPPED, CURRENT and an unknown status give "2/4".
    return QStringLiteral("%1/%2").arg(done).arg(m_cells.size());
}

QVariantList GamePackageProgress::rowList() const {
    QVariantList rows;
    for (const Row& row : m_rows) {
        QVariantList cells;
        for (const Cell& cell : row.cells)
            cells.append(QVariantMap{{QStringLiteral("tone"), cell.tone},
                                     {QStringLiteral("mark"), cell.mark},
                                     {QStringLiteral("label"), cell.label},
                                     {QStringLiteral("text"), cell.text},
                                     {QStringLiteral("tooltip"), cell.tooltip},
                                     {QStringLiteral("accessibleText"), cell.accessibleText}});
        rows.append(QVariantMap{{QStringLiteral("topic"), row.topic}, {QStringLiteral("cells"), cells}});
    }
    return rows;
}

double GamePackageProgress::labelWidthFor(bool compact, double gridWidth) {
    if (!compact)
        return 150;
    return gridWidth < kNarrowGrid ? 96 : 116;
}

double GamePackageProgress::gapFor(bool compact, double gridWidth) {
    if (!compact)
        return 4;
    return gridWidth < kNarrowGrid ? 1.5 : 2.5;
}

double GamePackageProgress::cellWidth() const {
    qsizetype widest = 0;
    for (const Row& row : m_rows)
        widest = std::max(widest, row.cells.size());
    // Every row is measured for the longest topic, so columns line up across topics.
    const double columns = double(std::max<qsizetype>(widest, kLeastColumns));
    // At least eight columns are assumed, which limits the cell size in short rows and avoids
    // dividing by zero when there are none. A compact width of 360 with eight columns gives (360 -
    // 116 - 20) / 8 = 28. A width of 200 gives (200 - 96 - 12) / 8 = 11.5, raised to 16, so the
    // row then becomes wider than the grid.
    return std::max(kLeastCellWidth, (m_width - labelWidth() - gap() * columns) / columns);
}

int GamePackageProgress::visibleRows() const {
    // Height is tested first: below 650 both layouts show four rows, and from 650 on the layout
    // decides.
    if (m_windowHeight < 650)
        return 4;
    return m_compact ? 5 : 6;
}

GamePackageProgress::Cell GamePackageProgress::cellFor(const QJsonObject& object) {
    Cell cell;
    const QString status = object.value(QLatin1String("status")).toString();
    if (status == QLatin1String("CURRENT")) {
        cell.tone = QStringLiteral("current");
        cell.label = QStringLiteral("Сейчас");
    } else if (status == QLatin1String("CORRECT")) {
        cell.tone = QStringLiteral("correct");
        cell.mark = QStringLiteral("✓");
        cell.label = QStringLiteral("Верно");
    } else if (status == QLatin1String("INCORRECT")) {
        cell.tone = QStringLiteral("incorrect");
        cell.mark = QStringLiteral("×");
        cell.label = QStringLiteral("Ошибка");
    } else if (status == QLatin1String("SKIPPED") || status == QLatin1String("NO_ANSWER")) {
        cell.tone = QStringLiteral("noAnswer");
        cell.mark = QStringLiteral("–");
        cell.label = QStringLiteral("Без ответа");
    } else {
        // Also takes a missing or unknown status, which therefore does not count as done.
        cell.tone = QStringLiteral("upcoming");
        cell.label = QStringLiteral("Впереди");
    }
    const QJsonValue value = object.value(QLatin1String("value"));
    // The dash stands in wherever the value appears. With CORRECT and the value text 300, the cell
    // shows "✓300" and the tooltip reads "Верно · 300 очков".
    const QString valueText = present(value) ? json::textForm(value) : QStringLiteral("—");
    cell.text = cell.mark + valueText;
    cell.tooltip = cell.label + QStringLiteral(" · ") + valueText + QStringLiteral(" очков");
    // Spells out topic, number, value and outcome, because the cell's own text holds only the mark
    // and the value.
    cell.accessibleText = topicOf(object) + QStringLiteral(", вопрос ") +
                          json::textForm(object.value(QLatin1String("number"))) + QStringLiteral(", ") +
                          valueText + QStringLiteral(" очков, ") + cell.label;
    return cell;
}

} // namespace velmarisa
