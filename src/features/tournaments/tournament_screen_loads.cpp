#include "tournament_screen_loads.h"

#include "async/shared_task.h"

#include <exception>

namespace velmarisa {

namespace {

template <typename T> std::shared_ptr<SharedTask<T>> started(QCoro::Task<T> task) {
    auto shared = std::make_shared<SharedTask<T>>();
    shared->run(std::move(task));
    return shared;
}

// Awaits one of several fetches, keeping the first failure so that every fetch ends before the load
// reports: none then runs on an API object that the caller may already have let go.
template <typename T>
QCoro::Task<T> settle(std::shared_ptr<SharedTask<T>> fetch, std::exception_ptr* failure) {
    try {
        T value = co_await fetch->result();
        co_return value;
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return T();
}

} // namespace

QCoro::Task<QJsonObject> loadTournamentDetail(std::shared_ptr<TournamentApi> api,
                                              std::shared_ptr<GameplayApi> gameplay, QString accessToken,
                                              QString tournamentId) {
    auto detail = started(api->detail(accessToken, tournamentId));
    auto materials = started(api->materials(accessToken, tournamentId));
    auto activeGame = started(gameplay->active(accessToken));
    auto spectator = started(api->spectatorAccess(accessToken, tournamentId));

    std::exception_ptr failure;
    QJsonObject record = co_await settle(detail, &failure);
    const QJsonArray materialList = co_await settle(materials, &failure);
    const QJsonObject game = co_await settle(activeGame, &failure);
    const QJsonObject access = co_await settle(spectator, &failure);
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
    const QJsonObject lobbyRecord = co_await settle(lobby, &failure);
    QJsonObject record = co_await settle(detail, &failure);
    const QJsonArray materialList = co_await settle(materials, &failure);
    if (failure)
        std::rethrow_exception(failure);
    for (auto it = lobbyRecord.begin(); it != lobbyRecord.end(); ++it)
        record.insert(it.key(), it.value());
    record.insert(QStringLiteral("materials"), materialList);
    co_return record;
}

} // namespace velmarisa
