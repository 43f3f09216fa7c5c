#pragma once

#include "features/results/live_standings_rows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVariant>
#include <QVariantList>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace velmarisa {

// The live standings panel beside a running game: which league is shown, its rows, the header and the
// player's place, and how high the list is.
class GameLiveStandingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The overall live rows (a JSON array; the game passes its first 50 standings rows).
    Q_PROPERTY(QVariant rows READ rowsValue WRITE setRows NOTIFY inputChanged)
    /// The player's overall place, or null.
    Q_PROPERTY(QVariant ownPlace READ ownPlaceValue WRITE setOwnPlace NOTIFY inputChanged)
    /// The league blocks: objects with leagueCode, rows, ownPlace and participantCount.
    Q_PROPERTY(QVariant leagueBlocks READ leagueBlocksValue WRITE setLeagueBlocks NOTIFY inputChanged)
    /// The overall participant count, or null.
    Q_PROPERTY(
        QVariant participantCount READ participantCountValue WRITE setParticipantCount NOTIFY inputChanged)
    /// Compact layout: lower rows outside fill mode.
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputChanged)
    /// The list takes the panel's remaining height, with striped rows.
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY inputChanged)
    /// The text scale of the window (1 at normal size); fill-mode rows grow with it.
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY inputChanged)
    /// The window's height; a low window shows fewer rows outside fill mode.
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY inputChanged)
    /// The selected league code; empty when all leagues are shown.
    Q_PROPERTY(QString selectedLeague READ selectedLeague WRITE selectLeague NOTIFY changed)
    /// The chips: maps with code ("" for all leagues), label and selected; empty without league blocks.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    /// The title and the participant count: "Все лиги · 12".
    Q_PROPERTY(QString header READ header NOTIFY changed)
    /// "Вы: 3 место" or "Вы: —".
    Q_PROPERTY(QString ownPlaceText READ ownPlaceText NOTIFY changed)
    /// The shown rows.
    Q_PROPERTY(velmarisa::LiveStandingsRows* shownRows READ shownRows CONSTANT)
    /// The height of one row.
    Q_PROPERTY(qreal rowHeight READ rowHeight NOTIFY changed)
    /// The list's height outside fill mode.
    Q_PROPERTY(qreal listHeight READ listHeight NOTIFY changed)
    /// How much the rows' text is enlarged: the text scale in fill mode, where the rows grow with it, else 1.
    Q_PROPERTY(qreal rowTextScale READ rowTextScale NOTIFY changed)

public:
    static constexpr qreal kFillRowHeight = 23;
    static constexpr qreal kRowHeight = 29;
    static constexpr qreal kCompactRowHeight = 24;
    static constexpr qreal kLowWindowHeight = 820;

    explicit GameLiveStandingsState(QObject* parent = nullptr);

    [[nodiscard]] QVariant rowsValue() const { return m_rows; }
    void setRows(const QVariant& rows);
    [[nodiscard]] QVariant ownPlaceValue() const { return m_ownPlace.toVariant(); }
    void setOwnPlace(const QVariant& ownPlace);
    [[nodiscard]] QVariant leagueBlocksValue() const { return m_blocks; }
    void setLeagueBlocks(const QVariant& blocks);
    [[nodiscard]] QVariant participantCountValue() const { return m_participantCount.toVariant(); }
    void setParticipantCount(const QVariant& count);
    [[nodiscard]] bool compact() const { return m_compact; }
    void setCompact(bool compact);
    [[nodiscard]] bool fill() const { return m_fill; }
    void setFill(bool fill);
    [[nodiscard]] qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);
    [[nodiscard]] qreal windowHeight() const { return m_windowHeight; }
    void setWindowHeight(qreal height);

    [[nodiscard]] const QString& selectedLeague() const { return m_selected; }
    // Selects a league by code; the empty code shows all leagues.
    Q_INVOKABLE void selectLeague(const QString& code);

    [[nodiscard]] const QVariantList& chips() const { return m_chips; }
    [[nodiscard]] QString header() const;
    [[nodiscard]] QString ownPlaceText() const;
    [[nodiscard]] LiveStandingsRows* shownRows() { return &m_shownRows; }
    [[nodiscard]] qreal rowHeight() const;
    [[nodiscard]] qreal listHeight() const;
    [[nodiscard]] qreal rowTextScale() const { return m_fill ? m_textScale : 1; }

    // The shown name of a live row: display name or "Участник", then the city when there is one.
    [[nodiscard]] static QString rowName(const QJsonObject& row);

Q_SIGNALS:
    void inputChanged();
    void changed();
    // Only when the chips differ, so that a poll does not rebuild them.
    void chipsChanged();

private:
    [[nodiscard]] QList<QJsonObject> blocks() const;
    [[nodiscard]] std::optional<QJsonObject> selectedBlock() const;
    [[nodiscard]] QJsonArray rowsShown() const;
    [[nodiscard]] QVariantList makeChips() const;
    void update();

    QVariant m_rows;
    QJsonArray m_overallRows;
    QJsonValue m_ownPlace;
    QVariant m_blocks;
    QJsonArray m_blockArray;
    QJsonValue m_participantCount;
    bool m_compact = false;
    bool m_fill = false;
    qreal m_textScale = 1;
    qreal m_windowHeight = 1000;
    QString m_selected;
    QVariantList m_chips;
    LiveStandingsRows m_shownRows;
};

} // namespace velmarisa
