#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The final standings with their league filter: all rows ("all") or the rows of one league.
class TournamentStandingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The final standings rows (a JSON array).
    Q_PROPERTY(QVariant rows READ rowsValue WRITE setRows NOTIFY rowsChanged)
    /// "all" or the selected league code.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    /// The filter's entries: maps with value and label; empty when the rows name no league.
    Q_PROPERTY(QVariantList filterOptions READ filterOptions NOTIFY changed)
    /// The index of the current filter among filterOptions.
    Q_PROPERTY(int filterIndex READ filterIndex NOTIFY changed)
    /// "Участников: " and the number of shown rows.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    /// The single-participant sentence for a league of one, else empty.
    Q_PROPERTY(QString note READ note NOTIFY changed)
    /// The shown cards: maps with placeText, avatarKey, seed, name, leagueName, score and own.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)

public:
    static inline const QString kAll = QStringLiteral("all");

    explicit TournamentStandingsState(QObject* parent = nullptr);

    [[nodiscard]] QVariant rowsValue() const { return m_rowsValue; }
    void setRows(const QVariant& rows);
    [[nodiscard]] const QString& filter() const { return m_filter; }
    // Shows all rows or one league's; a code that no row has shows all.
    Q_INVOKABLE void setFilter(const QString& filter);

    // The distinct league codes of the rows, in order of first appearance.
    [[nodiscard]] QStringList leagues() const;
    [[nodiscard]] QVariantList filterOptions() const;
    [[nodiscard]] int filterIndex() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString note() const;
    [[nodiscard]] QVariantList cards() const;

Q_SIGNALS:
    void rowsChanged();
    void changed();

private:
    [[nodiscard]] QJsonArray shownRows() const;

    QVariant m_rowsValue;
    QJsonArray m_rows;
    QString m_filter = kAll;
};

} // namespace velmarisa
