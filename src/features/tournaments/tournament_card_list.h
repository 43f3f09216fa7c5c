#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// Tournament cards of the listed records (the catalogue's, the favourites'), with the texts each card shows
// already made.
class TournamentCardList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the screen's model")
    /// Number of cards.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TournamentIdRole = Qt::UserRole + 1,
        TitleRole,
        TrophyRole,
        StartRole,
        ModeRole,
        LeagueRole,
        StatusRole,
        SeatsRole,
        // 0 gold, 1 blue, 2 violet, cycling by position.
        AccentRole,
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int count() const { return static_cast<int>(m_records.size()); }
    [[nodiscard]] const QList<QJsonObject>& records() const { return m_records; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Replaces the cards; nothing is announced when they are the same.
    void replace(const QList<QJsonObject>& records, QHash<QString, QString> leagueNames);

    // The texts of one card.
    [[nodiscard]] static QString statusLine(const QJsonObject& record);
    [[nodiscard]] static QString seats(const QJsonObject& record);

Q_SIGNALS:
    void countChanged();

private:
    QList<QJsonObject> m_records;
    QHash<QString, QString> m_leagueNames;
};

} // namespace velmarisa
