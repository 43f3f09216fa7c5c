#pragma once

#include "time/local_dates.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmarisa {

// A tournament record with the values that search, filters and tabs look at read out once. The catalogue
// prepares a load's records when it arrives, so that a keystroke only compares.
struct PreparedTournament {
    QJsonObject record;
    // "title" lower-cased; empty when absent.
    QString searchTitle;
    // "status" and "registrationStatus" when they are texts, else empty.
    QString status;
    QString registrationStatus;
    // "startAt" as milliseconds since 1970 and as a local date; none when it is missing or unreadable.
    std::optional<qint64> startMs;
    QDate localStartDate;
    // The text elements of "allowedLeagueCodes".
    QStringList leagueCodes;
    // "format", else "gameModeLabel", as lower-cased text.
    QString format;
    qint64 questionCount = 0;
    std::optional<qint64> capacity;
    qint64 registeredCount = 0;

    // Local dates come from the pass's own LocalDates, which looks the local offset up once per stretch.
    [[nodiscard]] static PreparedTournament from(const QJsonObject& record, LocalDates& localDates);
};

[[nodiscard]] QList<PreparedTournament> prepareTournaments(const QJsonObject& catalogue);

} // namespace velmarisa
