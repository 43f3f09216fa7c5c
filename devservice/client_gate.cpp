/*
 * Finds out who is calling before a route does its work. The header rules come first, then the
 * bearer token is looked up among the player sessions or the guests, then the account behind it.
 * The result is a Caller, or none with `refusal` filled in, so a route must return the refusal
 * whenever it gets no caller. Refusals for players are plain errors unless authenticateAsProblem
 * converts them; those for guests have the problem form.
 */
#include "client_gate.h"

#include "tournament_wire.h"

namespace devservice {

// None means the headers are in order. With `bearer` set, a missing token still passes here;
// authenticate and authenticateGuest refuse it with a 401.
std::optional<Reply> ClientGate::checkHeaders(const Call& call, bool bearer) const {
    // A version made of spaces counts as missing.
    if (call.header("x-player-version").value_or(QByteArray()).trimmed().isEmpty())
        return Reply::error(400, QStringLiteral("PLAYER_VERSION_REQUIRED"),
                            QStringLiteral("x-player-version is missing"));
    if (!bearer && call.header("authorization"))
        return Reply::error(400, QStringLiteral("UNEXPECTED_AUTHORIZATION"),
                            QStringLiteral("this endpoint takes no bearer token"));
    const QByteArray method = methodName(call.request);
    if ((method == "GET" || method == "DELETE") && call.header("content-type"))
        return Reply::error(400, QStringLiteral("UNEXPECTED_CONTENT_TYPE"),
                            QStringLiteral("a request without a body has no content type"));
    return std::nullopt;
}

std::optional<Caller> ClientGate::authenticate(const Call& call, Reply& refusal, bool acceptExpired) {
    if (auto wrong = checkHeaders(call, true)) {
        refusal = *wrong;
        return std::nullopt;
    }
    const QByteArray header = call.header("authorization").value_or(QByteArray());
    // "Bearer " with its space is seven characters long, so a header that ends there holds no
    // token. The same seven are cut off below.
    if (!header.startsWith("Bearer ") || header.size() <= 7) {
        refusal = Reply::error(401, QStringLiteral("AUTHORIZATION_REQUIRED"),
                               QStringLiteral("authorization: Bearer <access token> is required"));
        return std::nullopt;
    }
    const SessionStore::Bearer bearer =
        m_sessions.authenticate(QString::fromLatin1(header.mid(7)), m_clock.now());
    // `acceptExpired` excuses an access token past its time, but not a session past its own.
    if (bearer.sessionExpired || (bearer.accessExpired && !acceptExpired)) {
        refusal = Reply::error(401, QStringLiteral("SESSION_EXPIRED"));
        return std::nullopt;
    }
    Account* account = bearer.session ? m_accounts.byId(bearer.session->accountId) : nullptr;
    if (!account) {
        refusal = Reply::error(401, QStringLiteral("INVALID_SESSION"));
        return std::nullopt;
    }
    // Asked at each authentication, so a suspension also stops sessions that are already open.
    if (const auto blocked = signInRefusal(*account)) {
        refusal = *blocked;
        return std::nullopt;
    }
    return Caller{account, bearer.session};
}

std::optional<Caller> ClientGate::authenticateAsProblem(const Call& call, Reply& refusal) {
    std::optional<Caller> caller = authenticate(call, refusal);
    if (!caller)
        refusal = asProblem(refusal);
    return caller;
}

// The guest book is asked first, and a token it does not know is treated as a player's. An expired
// guest token still finds its guest, so it goes to authenticateGuest and is answered with
// SESSION_EXPIRED. `tournamentId` limits guests only; players are not held to it.
std::optional<Caller> ClientGate::authenticatePlayerOrGuest(const Call& call, Reply& refusal,
                                                            const QString& tournamentId) {
    const QByteArray header = call.header("authorization").value_or(QByteArray());
    if (header.startsWith("Bearer ") &&
        m_guests.authenticate(QString::fromLatin1(header.mid(7)), m_clock.now()).guest)
        return authenticateGuest(call, refusal, tournamentId);
    return authenticate(call, refusal);
}

std::optional<Caller> ClientGate::authenticateGuest(const Call& call, Reply& refusal,
                                                    const QString& tournamentId) {
    if (auto wrong = checkHeaders(call, true)) {
        refusal = asProblem(*wrong);
        return std::nullopt;
    }
    const QByteArray header = call.header("authorization").value_or(QByteArray());
    const GuestBook::Bearer bearer =
        header.startsWith("Bearer ")
            ? m_guests.authenticate(QString::fromLatin1(header.mid(7)), m_clock.now())
            : GuestBook::Bearer{};
    if (!bearer.guest || bearer.expired) {
        refusal =
            problem(401, bearer.guest ? QStringLiteral("SESSION_EXPIRED") : QStringLiteral("INVALID_SESSION"),
                    QStringLiteral("Гостевая сессия недействительна"));
        return std::nullopt;
    }
    // An empty id means that the call is not tied to one tournament, so a guest of any tournament
    // passes.
    if (!tournamentId.isEmpty() && bearer.guest->tournamentId != tournamentId) {
        refusal =
            problem(403, QStringLiteral("GUEST_SCOPE"), QStringLiteral("Гостевой доступ к другому турниру"),
                    QStringLiteral("a guest token opens only its own tournament"));
        return std::nullopt;
    }
    Account* account = m_accounts.byId(bearer.guest->accountId);
    if (!account) {
        refusal = problem(401, QStringLiteral("INVALID_SESSION"),
                          QStringLiteral("Гостевая сессия недействительна"));
        return std::nullopt;
    }
    // A guest has no session, so a route that admits guests must not read `session` without a null
    // check.
    return Caller{account, nullptr, bearer.guest};
}

// Also used by the sign-in and refresh routes, so a blocked account gets the same codes there as
// on an ordinary request.
std::optional<Reply> ClientGate::signInRefusal(const Account& account) {
    switch (account.status) {
    case AccountStatus::active:
        return std::nullopt;
    case AccountStatus::suspended:
        return Reply::error(403, QStringLiteral("ACCOUNT_SUSPENDED"));
    case AccountStatus::disabled:
        return Reply::error(403, QStringLiteral("ACCOUNT_DISABLED"));
    }
    return std::nullopt;
}

} // namespace devservice
