/*
 * Keeps the card model in step with a list of tournament records. replace matches old and new
 * cards by identity and applies single-row removals, moves, insertions and changes, while data
 * makes the texts from the stored record when the view asks. Both rest on m_records and
 * m_leagueNames, so a change of names can alter a card whose record stayed equal.
 */
#include "tournament_card_list.h"

#include "tournament_labels.h"
#include "json/readers.h"

#include <QHash>
#include <QSet>

namespace velmarisa {

int TournamentCardList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a card, and cards have no children; Qt expects a flat list to answer 0
    // there.
    return parent.isValid() ? 0 : count();
}

QString TournamentCardList::statusLine(const QJsonObject& record) {
    const QString status = tournamentStatus(record);
    // Comparing the JSON value itself covers the missing case: undefined, null or a non-text is
    // simply unequal.
    return record.value("registrationStatus") == QLatin1String("REGISTERED")
               ? QStringLiteral("Вы участвуете · ") + status
               : status;
}

QString TournamentCardList::seats(const QJsonObject& record) {
    const QJsonValue registered = record.value("registeredCount");
    const QJsonValue capacity = record.value("capacity");
    // The cast drops a fraction, and a present value that is not a number reads as 0. Twelve
    // registered with a null capacity gives "12/—".
    const QString count = registered.isUndefined() || registered.isNull()
                              ? QStringLiteral("0")
                              : QString::number(static_cast<qint64>(registered.toDouble()));
    const QString seats = capacity.isUndefined() || capacity.isNull()
                              ? QStringLiteral("—")
                              : QString::number(static_cast<qint64>(capacity.toDouble()));
    return count + QLatin1Char('/') + seats;
}

QVariant TournamentCardList::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes, which keeps the at() below within the
    // list.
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
        // Depends on the row and not on the record, so a card that shifts changes its accent even
        // when its data stays the same.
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

namespace {

// A card's identity across refreshes: its tournament id and which occurrence of that id it is (a list may
// show one tournament twice).
QList<QString> identities(const QList<QJsonObject>& records) {
    QHash<QString, int> seen;
    QList<QString> keys;
    keys.reserve(records.size());
    for (const QJsonObject& record : records) {
        const QString id = json::textForm(record.value("tournamentId"));
        // seen[id] starts at 0 for a new id, so the ids 7, 9, 7 become "7#0", "9#0" and "7#1". The
        // keys are unique within a list, which lets replace look them up without ambiguity.
        keys.append(id + QLatin1Char('#') + QString::number(seen[id]++));
    }
    return keys;
}

} // namespace

void TournamentCardList::replace(const QList<QJsonObject>& records, QHash<QString, QString> leagueNames) {
    if (records == m_records && leagueNames == m_leagueNames)
        return;
    // Cards are removed, moved, inserted and changed one by one, never reset, so a refresh keeps the view's
    // delegates and its scroll position whatever the number of cards.
    const int oldCount = count();
    const QList<QString> wanted = identities(records);
    const QSet<QString> wantedSet(wanted.cbegin(), wanted.cend());
    // Mirrors m_records row for row from here on; each removal, insertion and move has to be made
    // in both.
    QList<QString> current = identities(m_records);
    // Runs from the end so that a removal does not shift the rows still to be visited.
    for (int row = static_cast<int>(current.size()) - 1; row >= 0; --row) {
        if (wantedSet.contains(current.at(row)))
            continue;
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        current.removeAt(row);
        endRemoveRows();
    }
    // Compared before the move below, which leaves leagueNames without a dependable value. The new
    // names are in place before any insertion, so a delegate created by it already reads them.
    const bool namesChanged = leagueNames != m_leagueNames;
    m_leagueNames = std::move(leagueNames);
    bool structureChanged = m_records.size() != oldCount;
    for (int row = 0; row < wanted.size(); ++row) {
        // Rows before this one are settled, so the search starts here and a match is never above
        // it.
        const int at = static_cast<int>(current.indexOf(wanted.at(row), row));
        if (at < 0) {
            beginInsertRows({}, row, row);
            m_records.insert(row, records.at(row));
            current.insert(row, wanted.at(row));
            endInsertRows();
            structureChanged = true;
            continue;
        }
        if (at != row) {
            // The card moves upwards, so the destination is simply its final row; a downward move
            // would need one more in Qt's numbering. Turning A B C into C A B takes one move, from
            // 2 to 0, after which A and B already match.
            beginMoveRows({}, at, at, {}, row);
            m_records.move(at, row);
            current.move(at, row);
            endMoveRows();
            structureChanged = true;
        }
        // A kept card can have new data under the same identity. Changed names refresh each kept
        // card, because the league text is built from them. Inserted cards skipped this step,
        // having just been read.
        if (m_records.at(row) != records.at(row) || namesChanged) {
            m_records[row] = records.at(row);
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    // The accent cycles with the position.
    if (structureChanged && !m_records.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {AccentRole});
    // Compares the sizes, so one card swapped for another is not announced as a new count.
    if (count() != oldCount)
        Q_EMIT countChanged();
}

} // namespace velmarisa
