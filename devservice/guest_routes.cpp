/*
 * Takes a guest from first visit to final standings. Creating a session makes an account, a guest
 * tied to one tournament and a first token; recovery exchanges the guest's secret for a further
 * token; enrolment and the result then require such a token for the tournament in the path. The
 * three POST commands also need a numeric request id. Seats and promo code uses are changed
 * directly on the tournament held by the shared world, and the game itself is left to the engine.
 */
#include "guest_routes.h"

#include "request_body.h"
#include "tournament_wire.h"

#include <QRegularExpression>

namespace devservice {

namespace {

// The anchors \A and \z make the whole header count: 13 to 19 ASCII digits and nothing else, not
// even a trailing line break, which $ would let through.
const QRegularExpression kTimestampRequestId(QStringLiteral("\\A[0-9]{13,19}\\z"));

// One reply serves both an unknown tournament and one closed to guests, so the caller cannot tell
// from it which of the two it met.
Reply notOpenToGuests() {
    return problem(404, QStringLiteral("TOURNAMENT_NOT_FOUND"), QStringLiteral("Турнир не найден"),
                   QStringLiteral("no tournament open to guests by this id"));
}

} // namespace

GuestRoutes::GuestRoutes(Router& router, ClientGate& gate, GuestBook& guests, AccountStore& accounts,
                         TournamentWorld& tournaments, GameEngine& games, const DevClock& clock)
    : m_gate(gate), m_guests(guests), m_accounts(accounts), m_tournaments(tournaments), m_games(games),
      m_clock(clock) {
    router.add("POST", QStringLiteral("/v1/guest/session"), handlerOf(this, &GuestRoutes::createSession));
    router.add("POST", QStringLiteral("/v1/guest/session/recover"), handlerOf(this, &GuestRoutes::recover));
    router.add("POST", QStringLiteral("/v1/guest/tournaments/{}/enroll"),
               handlerOf(this, &GuestRoutes::enroll));
    router.add("GET", QStringLiteral("/v1/guest/tournaments/{}/result"),
               handlerOf(this, &GuestRoutes::result));
}

std::optional<Reply> GuestRoutes::commandRefusal(const Call& call) const {
    const std::optional<QByteArray> requestId = call.header("x-request-id");
    if (!(requestId && kTimestampRequestId.match(QString::fromLatin1(*requestId)).hasMatch()))
        return problem(400, QStringLiteral("REQUEST_ID_REQUIRED"), QStringLiteral("Неверный запрос"),
                       QStringLiteral("x-request-id must be the time in microseconds"));
    return std::nullopt;
}

// Shared by creation and recovery. Every call issues a new token, and the reply leaves out the
// recovery secret, which createSession adds by itself.
QJsonObject GuestRoutes::grantOf(const Guest& guest) {
    const GuestGrant grant = m_guests.issue(guest, m_clock.now());
    return {{"accessToken", grant.accessToken},
            {"expiresAt", wireTime(grant.expiresAt)},
            {"nickname", guest.nickname}};
}

// {"tournamentId", "nickname"}, no token: a new guest of a tournament open to guests.
Reply GuestRoutes::createSession(const Call& call) {
    // These checks come before the body is read, and asProblem recasts the gate's refusal in the
    // problem form that the other guest errors use.
    if (auto wrong = m_gate.checkHeaders(call, false))
        return asProblem(*wrong);
    if (auto wrong = commandRefusal(call))
        return *wrong;
    RequestBody body(call);
    body.allowOnly({QStringLiteral("tournamentId"), QStringLiteral("nickname")});
    const QString tournamentId = body.text(QStringLiteral("tournamentId"));
    const QString nickname = body.text(QStringLiteral("nickname")).trimmed();
    // One check after all the reads covers both a field that is not allowed and a field that could
    // not be read, so the values above must not be used before it.
    if (!body.ok())
        return asProblem(body.failure());
    // The length is taken after trimming, so a single letter padded with spaces is refused.
    // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (nickname.size() < 2 || nickname.size() > 40)
        return problem(400, QStringLiteral("INVALID_NICKNAME"),
                       QStringLiteral("Введите имя от 2 до 40 символов"));
    // The world is brought to the present before the lookup, so the tournament and its
    // guestsAllowed flag are read as they stand at this request.
    m_tournaments.refresh(m_clock.now());
    const Tournament* tournament = m_tournaments.byId(tournamentId);
    if (!tournament || !tournament->guestsAllowed)
        return notOpenToGuests();
    // Nothing is stored until every check has passed, so a refused request leaves no account
    // behind. The account comes first because its id is the guest's key.
    const Account& account = m_accounts.addGuest(nickname, m_clock.now());
    const Guest& guest = m_guests.add(account.id, tournament->id, nickname);
    QJsonObject answer = grantOf(guest);
    // The secret is sent only in this reply; recovery does not repeat it, so the client has to
    // keep it from here.
    answer.insert(QStringLiteral("recoverySecret"), guest.recoverySecret);
    return Reply::json(201, answer);
}

// {"tournamentId", "recoverySecret"}, no token: a new token of the guest who holds the secret.
Reply GuestRoutes::recover(const Call& call) {
    if (auto wrong = m_gate.checkHeaders(call, false))
        return asProblem(*wrong);
    if (auto wrong = commandRefusal(call))
        return *wrong;
    RequestBody body(call);
    body.allowOnly({QStringLiteral("tournamentId"), QStringLiteral("recoverySecret")});
    const QString tournamentId = body.text(QStringLiteral("tournamentId"));
    const QString secret = body.text(QStringLiteral("recoverySecret"));
    if (!body.ok())
        return asProblem(body.failure());
    // The secret counts only together with its own tournament. The guest found keeps its account
    // id, so any seat it has already taken stays its own.
    const Guest* guest = m_guests.byRecoverySecret(tournamentId, secret);
    if (!guest)
        return problem(401, QStringLiteral("GUEST_SESSION_NOT_FOUND"),
                       QStringLiteral("Гостевая сессия не найдена"));
    return Reply::json(200, grantOf(*guest));
}

// {} or {"promoCode"}: seats the guest in its own tournament. A guest already seated is seated still, so a
// guest who comes back after a restart enters again whatever the registration or the promo code says now.
Reply GuestRoutes::enroll(const Call& call) {
    Reply refusal;
    // The gate is given the tournament id from the path, to hold it against the one the guest's
    // token is for.
    const auto caller = m_gate.authenticateGuest(call, refusal, call.captures[0]);
    if (!caller)
        return refusal;
    if (auto wrong = commandRefusal(call))
        return *wrong;
    RequestBody body(call);
    body.allowOnly({QStringLiteral("promoCode")});
    const std::optional<QString> promoCode = body.optionalText(QStringLiteral("promoCode"));
    if (!body.ok())
        return asProblem(body.failure());
    // One reading of the clock serves both the refresh and the registration check, so the two
    // cannot disagree around a deadline.
    const QDateTime now = m_clock.now();
    m_tournaments.refresh(now);
    Tournament* tournament = m_tournaments.byId(caller->guest->tournamentId);
    if (!tournament || !tournament->guestsAllowed)
        return notOpenToGuests();
    const QString accountId = caller->account->id;
    // A seated guest skips this whole block, so repeating the request neither adds a second seat
    // nor spends another promo code use.
    if (!tournament->playerIds.contains(accountId)) {
        if (!m_tournaments.registrationOpen(*tournament, now))
            return problem(409, QStringLiteral("REGISTRATION_CLOSED"), QStringLiteral("Регистрация закрыта"));
        if (tournament->full())
            return problem(409, QStringLiteral("CAPACITY_REACHED"), QStringLiteral("Все места заняты"));
        // A tournament without a promo code ignores any code sent. Otherwise a missing code, a
        // wrong one and a used-up one are told apart in that order, and letter case does not
        // matter.
        if (!tournament->guestPromoCode.isEmpty()) {
            if (!promoCode || promoCode->isEmpty())
                return problem(403, QStringLiteral("PROMO_CODE_REQUIRED"), QStringLiteral("Нужен промокод"));
            if (promoCode->compare(tournament->guestPromoCode, Qt::CaseInsensitive) != 0)
                return problem(403, QStringLiteral("PROMO_CODE_INVALID"),
                               QStringLiteral("Промокод не подходит"));
            if (tournament->guestPromoUses <= 0)
                return problem(409, QStringLiteral("PROMO_CODE_EXHAUSTED"),
                               QStringLiteral("Промокод исчерпан"));
            // A use is spent only when nothing can refuse the guest any more. With one use left,
            // this guest brings it to 0 and the next new guest gets PROMO_CODE_EXHAUSTED.
            --tournament->guestPromoUses;
        }
        tournament->playerIds.append(accountId);
    }
    // A new seat and an old one get the same reply, and the count is read after the seat has been
    // added.
    return Reply::json(200, {{"tournamentId", tournament->id},
                             {"registrationStatus", "REGISTERED"},
                             {"registeredCount", tournament->registeredCount()}});
}

// The final standings from the guest's view, once the game is over.
Reply GuestRoutes::result(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticateGuest(call, refusal, call.captures[0]);
    if (!caller)
        return refusal;
    // The engine otherwise moves on by its own timer, so a game whose end is already due could
    // still be reported as running; ticking here settles it before the result is read.
    m_games.tick();
    const auto result = m_games.result(caller->account->id, caller->guest->tournamentId);
    if (!result)
        return problem(409, QStringLiteral("RESULT_NOT_READY"), QStringLiteral("Игра ещё идёт"));
    return Reply::json(200, *result);
}

} // namespace devservice
