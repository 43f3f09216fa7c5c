/*
 * Serves the player's side of tournaments: the paged catalogue, details, lobby, materials,
 * enrolling, leaving and watching. Most handlers first pass through viewer(), readTarget() or
 * commandTarget(), which either return what the handler needs or fill the refusal it must send
 * back. The catalogue and the lobby also admit guests, so they do some of these steps themselves.
 * The world is refreshed to the clock before a tournament is looked up, and enrolling and leaving
 * then change that world's tournament in place.
 */
#include "tournament_routes.h"

#include "catalogue_cursor.h"
#include "request_body.h"
#include "strict_query.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace devservice {

namespace {

const QString kCatalogue = QStringLiteral("/v1/player/tournaments");

// The id is repeated in the detail text, as the client sent it.
Reply notFound(const QString& id) {
    return problem(404, QStringLiteral("TOURNAMENT_NOT_FOUND"), QStringLiteral("Турнир не найден"),
                   QStringLiteral("no tournament ") + id);
}

// The x-request-id of an enrolment: the client's clock in microseconds, decimal.
const QRegularExpression kTimestampRequestId(QStringLiteral("\\A[0-9]{13,19}\\z"));

// The status and Russian title of a refused enrolment, by the first reason that stands in the way.
std::pair<int, QString> enrolmentRefusal(const QString& reason) {
    // Built on the first refusal and shared by later ones. The status tells the kinds apart: 409
    // for the state of the tournament or enrolment, 403 for something about the player, 426 for an
    // outdated client.
    static const QHash<QString, std::pair<int, QString>> refusals{
        {QStringLiteral("ALREADY_REGISTERED"), {409, QStringLiteral("Вы уже участвуете")}},
        {QStringLiteral("AUTHOR_PARTICIPATION_FORBIDDEN"), {403, QStringLiteral("Автор не участвует")}},
        {QStringLiteral("UPGRADE_REQUIRED"), {426, QStringLiteral("Нужна новая версия")}},
        {QStringLiteral("SUBSCRIPTION_REQUIRED"), {403, QStringLiteral("Нужна подписка")}},
        {QStringLiteral("PROFILE_INCOMPLETE"), {403, QStringLiteral("Заполните профиль")}},
        {QStringLiteral("GUARDIAN_PERMISSION_REQUIRED"), {403, QStringLiteral("Нужно разрешение родителя")}},
        {QStringLiteral("TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"),
         {403, QStringLiteral("Подтвердите имя и город")}},
        {QStringLiteral("REGISTRATION_CLOSED"), {409, QStringLiteral("Регистрация закрыта")}},
        {QStringLiteral("CAPACITY_REACHED"), {409, QStringLiteral("Все места заняты")}},
        {QStringLiteral("AGE_RESTRICTED"), {403, QStringLiteral("Не ваша возрастная группа")}},
    };
    // A reason without an entry still gets a 409 with a general title, so a new reason code works
    // before it is added to the table.
    return refusals.value(reason, {409, QStringLiteral("Участие недоступно")});
}

} // namespace

// The {} part of a path reaches the handler as call.captures[0], which is where the tournament id
// is read from.
TournamentRoutes::TournamentRoutes(Router& router, ClientGate& gate, TournamentWorld& tournaments,
                                   AccountStore& accounts, const PlayerProfileStore& profiles,
                                   const DevClock& clock)
    : m_gate(gate), m_tournaments(tournaments), m_accounts(accounts), m_profiles(profiles), m_clock(clock) {
    router.add("GET", kCatalogue, handlerOf(this, &TournamentRoutes::catalogue));
    router.add("GET", kCatalogue + QStringLiteral("/{}"), handlerOf(this, &TournamentRoutes::detail));
    router.add("GET", kCatalogue + QStringLiteral("/{}/lobby"), handlerOf(this, &TournamentRoutes::lobby));
    router.add("GET", kCatalogue + QStringLiteral("/{}/spectator-access"),
               handlerOf(this, &TournamentRoutes::spectatorAccess));
    router.add("GET", QStringLiteral("/v1/player/materials"), handlerOf(this, &TournamentRoutes::materials));
    router.add("POST", kCatalogue + QStringLiteral("/{}/enroll"), handlerOf(this, &TournamentRoutes::enroll));
    router.add("POST", kCatalogue + QStringLiteral("/{}/leave"), handlerOf(this, &TournamentRoutes::leave));
    router.add("POST", kCatalogue + QStringLiteral("/{}/watch"), handlerOf(this, &TournamentRoutes::watch));
}

// Authenticates, then brings the world up to the present, so a handler that starts here needs no
// refresh of its own. On nullopt the refusal is filled in. A missing version header becomes an
// empty string and is left for the enrolment rules to judge.
std::optional<Viewer> TournamentRoutes::viewer(const Call& call, Reply& refusal) {
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return std::nullopt;
    m_tournaments.refresh(m_clock.now());
    return Viewer{caller->account->id, m_profiles.profileOf(caller->account->id),
                  QString::fromLatin1(call.header("x-player-version").value_or(QByteArray()).trimmed())};
}

// Returns the world's own tournament, not a copy. On null the refusal already holds the 404.
Tournament* TournamentRoutes::pathTournament(const Call& call, Reply& refusal) {
    Tournament* tournament = m_tournaments.byId(call.captures[0]);
    if (!tournament)
        refusal = notFound(call.captures[0]);
    return tournament;
}

// The order decides which refusal wins: authentication, then the query, then the tournament. A
// caller who is not signed in therefore never learns whether an id exists.
std::optional<TournamentRoutes::Target> TournamentRoutes::readTarget(const Call& call, Reply& refusal) {
    auto found = viewer(call, refusal);
    if (!found)
        return std::nullopt;
    if (auto wrong = unknownQuery(call, {})) {
        refusal = *wrong;
        return std::nullopt;
    }
    Tournament* tournament = pathTournament(call, refusal);
    if (!tournament)
        return std::nullopt;
    // Target refers to the tournament in the world rather than copying it.
    return Target{*found, *tournament};
}

// The common start of the POST commands. The body may carry no keys, and x-request-id is required
// for an enrolment but forbidden for the others. All of this is checked before the tournament is
// looked up, so a malformed command for an unknown id gets a 400, not a 404.
std::optional<TournamentRoutes::Target> TournamentRoutes::commandTarget(const Call& call, bool enrolment,
                                                                        Reply& refusal) {
    auto found = viewer(call, refusal);
    if (!found)
        return std::nullopt;
    RequestBody body(call);
    body.allowOnly({});
    const std::optional<QByteArray> requestId = call.header("x-request-id");
    if (!body.ok()) {
        refusal = asProblem(body.failure());
        return std::nullopt;
    }
    // The pattern takes 13 to 19 digits and nothing else: 1700000000000000 (16 digits) passes,
    // while the same moment in seconds, 1700000000 (10 digits), is refused.
    if (enrolment && !(requestId && kTimestampRequestId.match(QString::fromLatin1(*requestId)).hasMatch())) {
        refusal = problem(400, QStringLiteral("REQUEST_ID_REQUIRED"), QStringLiteral("Неверный запрос"),
                          QStringLiteral("x-request-id must be the time in microseconds"));
        return std::nullopt;
    }
    if (!enrolment && requestId) {
        refusal = problem(400, QStringLiteral("UNEXPECTED_REQUEST_ID"), QStringLiteral("Неверный запрос"),
                          QStringLiteral("only the enrolment carries x-request-id"));
        return std::nullopt;
    }
    Tournament* tournament = pathTournament(call, refusal);
    if (!tournament)
        return std::nullopt;
    return Target{*found, *tournament};
}

// ?status=...&cursor=...: one page. Without a bearer token this is the public catalogue: the tournaments a
// guest may enter now or is playing, without the per-player keys.
Reply TournamentRoutes::catalogue(const Call& call) {
    // Stays empty for a guest; the filter and the records below depend on it.
    std::optional<Viewer> signedIn;
    // The mere presence of the header chooses the signed-in path, so a bad token is refused
    // instead of quietly getting the guest catalogue.
    if (call.header("authorization")) {
        Reply refusal;
        signedIn = viewer(call, refusal);
        if (!signedIn)
            return refusal;
    } else if (auto wrong = m_gate.checkHeaders(call, false)) {
        return asProblem(*wrong);
    }
    if (auto wrong = unknownQuery(call, {QStringLiteral("status"), QStringLiteral("cursor")}))
        return *wrong;
    // One moment serves the whole page. If the clock were read again for each tournament, a status
    // could change midway and the filter, order and cursor would disagree.
    const QDateTime now = m_clock.now();
    // The guest path has not gone through viewer(), so the world is refreshed here as well.
    m_tournaments.refresh(now);
    const std::optional<QString> status = call.hasQuery(QStringLiteral("status"))
                                              ? std::optional(call.query(QStringLiteral("status")))
                                              : std::nullopt;
    // A status that is present but empty is checked too; only leaving the key out lists every
    // status.
    if (status && !TournamentWorld::statuses().contains(*status))
        return problem(400, QStringLiteral("INVALID_STATUS"), QStringLiteral("Неверный запрос"),
                       QStringLiteral("status must be one of ") + TournamentWorld::statuses().join(u','));
    std::optional<QString> cursor;
    std::optional<TournamentWorld::CatalogueKey> position;
    // The cursor is kept as text beside the decoded position, because the paging fault has to send
    // back the very text received.
    if (call.hasQuery(QStringLiteral("cursor"))) {
        cursor = call.query(QStringLiteral("cursor"));
        position = readCursor(*cursor);
        if (!position)
            return problem(400, QStringLiteral("INVALID_CURSOR"), QStringLiteral("Неверный запрос"),
                           QStringLiteral("the cursor is not one this service gave out"));
    }

    QJsonArray page;
    std::optional<TournamentWorld::CatalogueKey> last;
    bool more = false;
    // Relies on ordered() following the same order as the keys compared below; otherwise paging
    // would skip or repeat tournaments.
    for (const Tournament* tournament : m_tournaments.ordered(now)) {
        if (status && m_tournaments.statusAt(*tournament, now) != *status)
            continue;
        // A running game stays listed, so that a guest who lost the client finds the way back into it.
        if (!signedIn && !(tournament->guestsAllowed &&
                           (m_tournaments.registrationOpen(*tournament, now) ||
                            m_tournaments.statusAt(*tournament, now) == QLatin1String("RUNNING"))))
            continue;
        const TournamentWorld::CatalogueKey key = m_tournaments.catalogueKey(*tournament, now);
        // Strictly after the position: the cursor holds the key of the last record already sent,
        // so an equal key would send that record twice.
        if (position && !(*position < key))
            continue;
        // Tested before appending, so it takes one more matching record to prove that another page
        // exists. With a page size of 2, three matches send two and set more; two matches end the
        // loop with nextCursor null.
        if (page.size() == TournamentWorld::kPageSize) {
            more = true;
            break;
        }
        page.append(tournamentRecord(m_tournaments, *tournament, now, signedIn ? &*signedIn : nullptr));
        last = key;
    }
    // Null tells the client this is the last page. With the cursor loop on, a page asked for with
    // a cursor gives that cursor back; the first page has none to repeat, so it still gets a real
    // one.
    QJsonValue nextCursor = QJsonValue::Null;
    // A full page has a last record.
    if (more && last)
        nextCursor = m_tournaments.cursorLoop() && cursor ? *cursor : cursorAfter(*last);
    return Reply::json(
        200, {{"tournaments", page}, {"nextCursor", nextCursor}, {"pageSize", TournamentWorld::kPageSize}});
}

Reply TournamentRoutes::detail(const Call& call) {
    Reply refusal;
    const auto target = readTarget(call, refusal);
    if (!target)
        return refusal;
    return Reply::json(200,
                       tournamentRecord(m_tournaments, target->tournament, m_clock.now(), &target->viewer));
}

// Enrolled players and the tournament's own guests only: who is seated and when the game starts.
Reply TournamentRoutes::lobby(const Call& call) {
    Reply refusal;
    // The tournament id goes to the gate because a guest belongs to one tournament. The gate's
    // refusal is not in the problem form here, hence asProblem().
    const auto caller = m_gate.authenticatePlayerOrGuest(call, refusal, call.captures[0]);
    if (!caller)
        return asProblem(refusal);
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    // This handler does not pass through viewer(), so it refreshes the world itself, before the
    // lookup.
    m_tournaments.refresh(m_clock.now());
    const Tournament* tournament = pathTournament(call, refusal);
    if (!tournament)
        return refusal;
    // Signing in is not enough: a guest's account must be among the players too.
    if (!tournament->playerIds.contains(caller->account->id))
        return problem(403, QStringLiteral("NOT_REGISTERED"), QStringLiteral("Вы не участвуете"),
                       QStringLiteral("the lobby is open to enrolled players"));
    // Bots come first, then players in the order they enrolled. An avatarKey is left out when
    // there is none, never sent empty.
    QJsonArray participants;
    for (const Participant& bot : tournament->bots) {
        QJsonObject participant{{"displayName", bot.displayName}};
        if (!bot.avatarKey.isEmpty())
            participant.insert(QStringLiteral("avatarKey"), bot.avatarKey);
        participants.append(participant);
    }
    for (const QString& playerId : tournament->playerIds) {
        const Account* account = m_accounts.byId(playerId);
        // A player whose account is not found stays in the list with an empty name, so no seat
        // disappears.
        QJsonObject participant{{"displayName", account ? account->displayName : QString()}};
        const QString avatar = m_profiles.profileOf(playerId).avatarKey;
        if (!avatar.isEmpty())
            participant.insert(QStringLiteral("avatarKey"), avatar);
        participants.append(participant);
    }
    const QDateTime now = m_clock.now();
    QJsonObject lobby{{"tournamentId", tournament->id},
                      {"title", tournament->title},
                      {"status", m_tournaments.statusAt(*tournament, now)},
                      {"startAt", wireTime(tournament->startAt)},
                      {"participantCount", tournament->registeredCount()},
                      {"participants", participants}};
    // A tournament without a limit has no capacity key at all, so clients must not expect a null
    // or 0.
    if (tournament->capacity)
        lobby.insert(QStringLiteral("capacity"), *tournament->capacity);
    return Reply::json(200, lobby);
}

Reply TournamentRoutes::spectatorAccess(const Call& call) {
    Reply refusal;
    const auto target = readTarget(call, refusal);
    if (!target)
        return refusal;
    return Reply::json(200, spectatorAccessOf(target->tournament));
}

// ?tournamentId=...: the tournament's materials, the rules among them.
Reply TournamentRoutes::materials(const Call& call) {
    Reply refusal;
    const auto found = viewer(call, refusal);
    if (!found)
        return refusal;
    if (auto wrong = unknownQuery(call, {QStringLiteral("tournamentId")}))
        return *wrong;
    // A missing key and an empty value get the same 400.
    const QString id = call.query(QStringLiteral("tournamentId"));
    if (id.isEmpty())
        return problem(400, QStringLiteral("TOURNAMENT_ID_REQUIRED"), QStringLiteral("Неверный запрос"));
    const Tournament* tournament = m_tournaments.byId(id);
    if (!tournament)
        return notFound(id);
    // Empty texts are left out; a tournament with neither rules nor description answers with an
    // empty array, not an error.
    QJsonArray materials;
    if (!tournament->rules.isEmpty())
        materials.append(
            QJsonObject{{"kind", "RULES"}, {"title", "Правила турнира"}, {"body", tournament->rules}});
    if (!tournament->description.isEmpty())
        materials.append(
            QJsonObject{{"kind", "ANNOUNCEMENT"}, {"title", "Анонс"}, {"body", tournament->description}});
    return jsonArrayReply(200, materials);
}

// Nothing is written until every check has passed, so a refused enrolment leaves no trace and its
// request id can be used again.
Reply TournamentRoutes::enroll(const Call& call) {
    Reply refusal;
    const auto target = commandTarget(call, true, refusal);
    if (!target)
        return refusal;
    Tournament* tournament = &target->tournament;
    const Viewer& player = target->viewer;
    const QDateTime now = m_clock.now();
    // The account is part of the key, as in "abc/1700000000000000", so two players who enrol in
    // the same microsecond do not pass for one request.
    const QString requestKey =
        player.accountId + u'/' + QString::fromLatin1(call.header("x-request-id").value_or(QByteArray()));
    // The same enrolment sent again (a lost answer) succeeds again instead of reporting the first one.
    if (!tournament->enrolmentRequests.contains(requestKey)) {
        // Only the first reason is reported, so the order in which reasonCodes() lists them
        // decides what the player is told to put right first.
        const QStringList reasons = m_tournaments.reasonCodes(*tournament, player.accountId, player.profile,
                                                              player.clientVersion, now);
        if (!reasons.isEmpty()) {
            const auto [status, title] = enrolmentRefusal(reasons.first());
            return problem(status, reasons.first(), title);
        }
        // The player and the request key are added together: without the key, a resent request
        // would be judged as a new one.
        tournament->playerIds.append(player.accountId);
        tournament->enrolmentRequests.insert(requestKey, tournament->registeredCount());
    }
    // The count is read now, so a repeated request may report another number than the first answer
    // did.
    return Reply::json(200, {{"tournamentId", tournament->id},
                             {"registrationStatus", "REGISTERED"},
                             {"registeredCount", tournament->registeredCount()}});
}

Reply TournamentRoutes::leave(const Call& call) {
    Reply refusal;
    const auto target = commandTarget(call, false, refusal);
    if (!target)
        return refusal;
    Tournament* tournament = &target->tournament;
    // Checked before the status, so an outsider gets NOT_REGISTERED even while the game is
    // running. A second leave ends here as well.
    if (!tournament->playerIds.contains(target->viewer.accountId))
        return problem(409, QStringLiteral("NOT_REGISTERED"), QStringLiteral("Вы не участвуете"));
    const QString status = m_tournaments.statusAt(*tournament, m_clock.now());
    // Leaving is still possible while the lobby is open; from RUNNING on, the list of players must
    // stay as the game began with it.
    if (status == QLatin1String("RUNNING") || status == QLatin1String("FINALIZING") ||
        status == QLatin1String("FINISHED"))
        return problem(409, QStringLiteral("TOURNAMENT_STARTED"), QStringLiteral("Игра уже началась"));
    tournament->playerIds.removeAll(target->viewer.accountId);
    return Reply::json(200, {{"tournamentId", tournament->id},
                             {"registrationStatus", "NOT_REGISTERED"},
                             {"registeredCount", tournament->registeredCount()}});
}

// Asks the same function that answers spectatorAccess(), so both endpoints follow one rule. It
// records nothing: the stream id is simply derived from the tournament, "spectator:1001" for the
// id "1001".
Reply TournamentRoutes::watch(const Call& call) {
    Reply refusal;
    const auto target = commandTarget(call, false, refusal);
    if (!target)
        return refusal;
    if (!spectatorAccessOf(target->tournament).value(QStringLiteral("enabled")).toBool())
        return problem(409, QStringLiteral("SPECTATING_UNAVAILABLE"),
                       QStringLiteral("Смотреть турнир сейчас нельзя"));
    return Reply::json(200, {{"streamId", QStringLiteral("spectator:") + target->tournament.id}});
}

// The reasonCode is present exactly when enabled is false. A ban on spectators outranks the
// timing: a finished tournament that forbids them reports SPECTATORS_NOT_ALLOWED, not NOT_LIVE,
// since waiting would not help.
QJsonObject TournamentRoutes::spectatorAccessOf(const Tournament& tournament) const {
    const QString status = m_tournaments.statusAt(tournament, m_clock.now());
    const bool live = status == QLatin1String("LOBBY_OPEN") || status == QLatin1String("RUNNING") ||
                      status == QLatin1String("FINALIZING");
    QJsonObject access{{"tournamentId", tournament.id}, {"enabled", tournament.spectatorsAllowed && live}};
    if (!tournament.spectatorsAllowed)
        access.insert(QStringLiteral("reasonCode"), QStringLiteral("SPECTATORS_NOT_ALLOWED"));
    else if (!live)
        access.insert(QStringLiteral("reasonCode"), QStringLiteral("NOT_LIVE"));
    return access;
}

} // namespace devservice
