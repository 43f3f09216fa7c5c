#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The grid of topics and questions above the question: one row per topic, one cell per question, sized to
// the grid's width. The game screen sets the cells from the session state; the view sets the geometry.
class GamePackageProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the live game session")
    /// The width the grid has (points).
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    /// The game screen's compact layout.
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    /// The window's height (points): low windows show fewer rows.
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY changed)
    /// There are cells to draw.
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    /// "Темы и вопросы".
    Q_PROPERTY(QString title READ title CONSTANT)
    /// Done cells "/" all cells.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    /// Rows: maps with topic and cells (maps with tone, mark, text, tooltip, accessibleText).
    Q_PROPERTY(QVariantList rows READ rowList NOTIFY changed)
    /// Width of the topic labels.
    Q_PROPERTY(double labelWidth READ labelWidth NOTIFY changed)
    /// Width of every cell.
    Q_PROPERTY(double cellWidth READ cellWidth NOTIFY changed)
    /// Space between cells.
    Q_PROPERTY(double gap READ gap NOTIFY changed)
    Q_PROPERTY(double cellHeight READ cellHeight NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY changed)
    /// Rows visible at once; the rest scroll.
    Q_PROPERTY(int visibleRows READ visibleRows NOTIFY changed)

public:
    struct Cell {
        QString tone; // current, correct, incorrect, noAnswer, upcoming
        QString mark; // "✓", "×", "–" or empty
        QString label;
        QString text; // the mark followed by the value
        QString tooltip;
        QString accessibleText;
    };
    struct Row {
        QString topic;
        QList<Cell> cells;
    };

    explicit GamePackageProgress(QObject* parent = nullptr) : QObject(parent) {}

    // The cells of the session state's "progress" (its object elements).
    void setProgress(const QJsonValue& progress);

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] bool compact() const { return m_compact; }
    void setCompact(bool compact);
    [[nodiscard]] double windowHeight() const { return m_windowHeight; }
    void setWindowHeight(double height);

    [[nodiscard]] bool visible() const { return !m_cells.isEmpty(); }
    [[nodiscard]] QString title() const { return QStringLiteral("Темы и вопросы"); }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }
    [[nodiscard]] QVariantList rowList() const;
    [[nodiscard]] double labelWidth() const { return labelWidthFor(m_compact, m_width); }
    [[nodiscard]] double gap() const { return gapFor(m_compact, m_width); }
    [[nodiscard]] double cellWidth() const;
    [[nodiscard]] double cellHeight() const { return m_compact ? 26 : 30; }
    [[nodiscard]] double rowHeight() const { return m_compact ? 34 : 36; }
    [[nodiscard]] int visibleRows() const;

    [[nodiscard]] static Cell cellFor(const QJsonObject& cell);
    [[nodiscard]] static double labelWidthFor(bool compact, double gridWidth);
    [[nodiscard]] static double gapFor(bool compact, double gridWidth);

Q_SIGNALS:
    void changed();

private:
    QList<QJsonObject> m_cells;
    QList<Row> m_rows;
    double m_width = 0;
    bool m_compact = false;
    double m_windowHeight = 0;
};

} // namespace velmarisa
