#pragma once

#include "prepared_tournament.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The catalogue's filter choices, an immutable value: the filter sheet gives a new one.
struct K4TournamentFilters {
    Q_GADGET
    QML_VALUE_TYPE(k4TournamentFilters)
    // "all", "today", "week" or "month".
    Q_PROPERTY(QString period MEMBER period CONSTANT)
    // "all", "open" or a league code.
    Q_PROPERTY(QString league MEMBER league CONSTANT)
    // "all", or a fragment of the format's Russian word matched as a substring ("индивиду", "команд").
    Q_PROPERTY(QString format MEMBER format CONSTANT)
    // Only tournaments with a free seat.
    Q_PROPERTY(bool availableOnly MEMBER availableOnly CONSTANT)
    // Question count bounds, both included, 0 to 80.
    Q_PROPERTY(int minQuestions MEMBER minQuestions CONSTANT)
    Q_PROPERTY(int maxQuestions MEMBER maxQuestions CONSTANT)
    // False only for the defaults (the filter button is highlighted otherwise).
    Q_PROPERTY(bool active READ active CONSTANT)

public:
    static constexpr int questionLimit = 80;
    // The windows of "week" and "month": eight and thirty-two days from now, without a lower bound.
    static constexpr qint64 weekSeconds = 691'200;
    static constexpr qint64 monthSeconds = 2'764'800;

    QString period = QStringLiteral("all");
    QString league = QStringLiteral("all");
    QString format = QStringLiteral("all");
    bool availableOnly = false;
    int minQuestions = 0;
    int maxQuestions = questionLimit;

    // "Now" read once for a whole pass over the records.
    struct Moment {
        explicit Moment(const QDateTime& now)
            : nowMs(now.toMSecsSinceEpoch()), today(now.toLocalTime().date()) {}
        qint64 nowMs;
        QDate today;
    };

    [[nodiscard]] bool active() const;
    // True when the record passes the period, league, format, questions and availability filters.
    [[nodiscard]] bool accepts(const QJsonObject& record, const QDateTime& now) const;
    [[nodiscard]] bool accepts(const PreparedTournament& tournament, const Moment& now) const;

    friend bool operator==(const K4TournamentFilters&, const K4TournamentFilters&) = default;
};

} // namespace velmarisa

Q_DECLARE_METATYPE(velmarisa::K4TournamentFilters)
