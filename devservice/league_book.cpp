/*
 * Records league applications in the order they arrive and turns an approved one into a
 * membership. An application is made by apply, found by id or as a player's latest, and then
 * passed to decide. Locks are a separate set of account ids that these steps do not consult.
 */
#include "league_book.h"

namespace devservice {

const LeagueApplication* LeagueBook::latestApplication(const QString& accountId,
                                                       const QString& leagueCode) const {
    // Applications are appended as they come, so the first match from the back is the newest;
    // createdAt is not compared.
    for (auto it = m_applications.crbegin(); it != m_applications.crend(); ++it) {
        if (it->accountId == accountId && it->leagueCode == leagueCode)
            return &*it;
    }
    return nullptr;
}

LeagueApplication* LeagueBook::application(const QString& id) {
    for (LeagueApplication& application : m_applications) {
        if (application.id == id)
            return &application;
    }
    return nullptr;
}

LeagueApplication& LeagueBook::apply(const QString& accountId, const QString& leagueCode,
                                     const QString& message, const QDateTime& at) {
    // The counter goes up before use and starts at 1000, so the first id is la-1001. Appending may
    // move the list's elements, so pointers and references to applications obtained earlier must
    // not be used afterwards.
    m_applications.append({QStringLiteral("la-%1").arg(++m_lastApplication),
                           accountId,
                           leagueCode,
                           message,
                           QStringLiteral("PENDING"),
                           at,
                           {}});
    return m_applications.last();
}

void LeagueBook::decide(LeagueApplication& application, bool approve, const QDateTime& at) {
    application.status = approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED");
    application.decidedAt = at;
    // Only approval touches membership, dated from the decision and not from the application. A
    // rejection removes nothing.
    if (approve)
        addMember(application.accountId, application.leagueCode, at);
}

void LeagueBook::setLocked(const QString& accountId, bool locked) {
    if (locked)
        m_locked.insert(accountId);
    else
        m_locked.remove(accountId);
}

} // namespace devservice
