#include "tournament_card_list.h"

#include "tournament_labels.h"
#include "json/readers.h"

namespace velmarisa {

int TournamentCardList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QString TournamentCardList::statusLine(const QJsonObject& record) {
    const QString status = tournamentStatus(record);
    return record.value("registrationStatus") == QLatin1String("REGISTERED")
               ? QStringLiteral("Вы участвуете · ") + status
               : status;
}

QString TournamentCardList::seats(const QJsonObject& record) {
    const QJsonValue registered = record.value("registeredCount");
    const QJsonValue capacity = record.value("capacity");
    const QString count = registered.isUndefined() || registered.isNull()
                              ? QStringLiteral("0")
                              : QString::number(static_cast<qint64>(registered.toDouble()));
    const QString seats = capacity.isUndefined() || capacity.isNull()
                              ? QStringLiteral("—")
                              : QString::number(static_cast<qint64>(capacity.toDouble()));
    return count + QLatin1Char('/') + seats;
}

QVariant TournamentCardList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QJsonObject& record = m_records.at(index.row());
    switch (role) {
    case TournamentIdRole:
        return json::textForm(record.value("tournamentId"));
    case Qt::DisplayRole:
    case TitleRole:
        return record.value("title").toVariant().toString();
    case TrophyRole:
        return tournamentTrophyAsset(record.value("trophyKey"));
    case StartRole:
        return json::shortDate(record.value("startAt"));
    case ModeRole:
        return gameMode(record.value("gameModeLabel"));
    case LeagueRole:
        return tournamentLeagueLabel(record.value("allowedLeagueCodes"), m_leagueNames);
    case StatusRole:
        return statusLine(record);
    case SeatsRole:
        return seats(record);
    case AccentRole:
        return index.row() % 3;
    default:
        return {};
    }
}

QHash<int, QByteArray> TournamentCardList::roleNames() const {
    return {{TournamentIdRole, "tournamentId"},
            {TitleRole, "title"},
            {TrophyRole, "trophy"},
            {StartRole, "start"},
            {ModeRole, "mode"},
            {LeagueRole, "league"},
            {StatusRole, "statusLine"},
            {SeatsRole, "seats"},
            {AccentRole, "accentIndex"}};
}

void TournamentCardList::replace(QList<QJsonObject> records, QHash<QString, QString> leagueNames) {
    if (records == m_records && leagueNames == m_leagueNames)
        return;
    const bool countChanges = records.size() != m_records.size();
    if (!countChanges) {
        // A refresh with as many cards updates them in place, so the list keeps its scroll position.
        m_records = std::move(records);
        m_leagueNames = std::move(leagueNames);
        if (!m_records.isEmpty())
            Q_EMIT dataChanged(index(0), index(count() - 1));
        return;
    }
    beginResetModel();
    m_records = std::move(records);
    m_leagueNames = std::move(leagueNames);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace velmarisa
