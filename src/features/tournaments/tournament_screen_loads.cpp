/*
 * Builds the objects of the detail and lobby screens by starting several requests, awaiting their
 * results in turn and merging them into one record. Each coroutine starts its requests before its
 * first co_await, so that they overlap. One exception_ptr is passed along all the awaits and
 * rethrown after the last, so nothing is merged from a failed load.
 */
#include "tournament_screen_loads.h"

#include "async/first_failure.h"
#include "async/shared_task.h"

#include <exception>

namespace velmarisa {

namespace {

// The task is move-only, hence the std::move. The caller's coroutine frame holds the returned
// pointer, so a request stays reachable while the results before it are awaited.
template <typename T> std::shared_ptr<SharedTask<T>> started(QCoro::Task<T> task) {
    auto shared = std::make_shared<SharedTask<T>>();
    shared->run(std::move(task));
    return shared;
}

} // namespace

// Parameters are taken by value so that the coroutine frame owns them; references could dangle
// once the first co_await suspends.
QCoro::Task<QJsonObject> loadTournamentDetail(std::shared_ptr<TournamentApi> api,
                                              std::shared_ptr<GameplayApi> gameplay, QString accessToken,
                                              QString tournamentId) {
    auto detail = started(api->detail(accessToken, tournamentId));
    auto materials = started(api->materials(accessToken, tournamentId));
    auto activeGame = started(gameplay->active(accessToken));
    auto spectator = started(api->spectatorAccess(accessToken, tournamentId));

    std::exception_ptr failure;
    QJsonObject record = co_await keepingFirstFailure(detail->result(), &failure);
    const QJsonArray materialList = co_await keepingFirstFailure(materials->result(), &failure);
    const QJsonObject game = co_await keepingFirstFailure(activeGame->result(), &failure);
    const QJsonObject access = co_await keepingFirstFailure(spectator->result(), &failure);
    if (failure)
        std::rethrow_exception(failure);
    record.insert(QStringLiteral("materials"), materialList);
    record.insert(QStringLiteral("activeGame"), game);
    record.insert(QStringLiteral("spectatorAccess"), access);
    co_return record;
}

QCoro::Task<QJsonObject> loadTournamentLobby(std::shared_ptr<TournamentApi> api, QString accessToken,
                                             QString tournamentId) {
    auto lobby = started(api->lobby(accessToken, tournamentId));
    auto detail = started(api->detail(accessToken, tournamentId));
    auto materials = started(api->materials(accessToken, tournamentId));

    std::exception_ptr failure;
    const QJsonObject lobbyRecord = co_await keepingFirstFailure(lobby->result(), &failure);
    QJsonObject record = co_await keepingFirstFailure(detail->result(), &failure);
    const QJsonArray materialList = co_await keepingFirstFailure(materials->result(), &failure);
    if (failure)
        std::rethrow_exception(failure);
    // The order decides who wins: a key in both records takes the lobby's value, and "materials",
    // inserted last, replaces one from either record.
    for (auto it = lobbyRecord.begin(); it != lobbyRecord.end(); ++it)
        record.insert(it.key(), it.value());
    record.insert(QStringLiteral("materials"), materialList);
    co_return record;
}

} // namespace velmarisa
