#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace devservice {

struct LeagueApplication {
    QString id;
    QString accountId;
    QString leagueCode;
    QString message;
    QString status; // PENDING, APPROVED, REJECTED, WITHDRAWN
    QDateTime createdAt;
    QDateTime decidedAt; // invalid while pending
};

// Who belongs to which special league, the applications to them, and the age-league regime: whether it
// is on, whose choice an administrator has fixed, and the choices already made (by request id, so that a
// repeated choice is answered as the first was).
class LeagueBook {
public:
    // The newest application of the player to the league; null when there is none.
    [[nodiscard]] const LeagueApplication* latestApplication(const QString& accountId,
                                                             const QString& leagueCode) const;
    [[nodiscard]] LeagueApplication* application(const QString& id);
    [[nodiscard]] const QList<LeagueApplication>& applications() const { return m_applications; }
    LeagueApplication& apply(const QString& accountId, const QString& leagueCode, const QString& message,
                             const QDateTime& at);
    // Approving makes the player a member.
    void decide(LeagueApplication& application, bool approve, const QDateTime& at);

    // Since when the player belongs to the league; invalid when not a member.
    [[nodiscard]] QDateTime memberSince(const QString& accountId, const QString& leagueCode) const {
        return m_members.value(leagueCode).value(accountId);
    }
    void addMember(const QString& accountId, const QString& leagueCode, const QDateTime& since) {
        m_members[leagueCode].insert(accountId, since);
    }

    [[nodiscard]] bool ageLeaguesEnabled() const { return m_ageLeaguesEnabled; }
    void setAgeLeaguesEnabled(bool enabled) { m_ageLeaguesEnabled = enabled; }
    [[nodiscard]] bool locked(const QString& accountId) const { return m_locked.contains(accountId); }
    void setLocked(const QString& accountId, bool locked);

    // The answer already given to this choice, or an empty object.
    [[nodiscard]] QJsonObject choiceAnswer(const QString& accountId, const QString& requestId) const {
        return m_choices.value(accountId + QLatin1Char('/') + requestId);
    }
    void rememberChoice(const QString& accountId, const QString& requestId, const QJsonObject& answer) {
        m_choices.insert(accountId + QLatin1Char('/') + requestId, answer);
    }

private:
    QList<LeagueApplication> m_applications;
    QHash<QString, QHash<QString, QDateTime>> m_members; // league code -> account id -> since
    QSet<QString> m_locked;
    QHash<QString, QJsonObject> m_choices;
    bool m_ageLeaguesEnabled = true;
    int m_lastApplication = 1000;
};

} // namespace devservice
