/*
 * Fetches the catalogue records for one tab. The upcoming and finished tabs need a single query,
 * while the player's own tab runs four, one without a status and three with one, and merges their
 * tournaments into one object of the same "tournaments" shape.
 */
#include "catalog_tab_load.h"

#include "async/shared_task.h"

#include <array>
#include <exception>
#include <memory>

namespace velmarisa {

QCoro::Task<QJsonObject> loadCatalogTab(std::shared_ptr<TournamentApi> api, QString accessToken,
                                        CatalogTab tab) {
    switch (tab) {
    case CatalogTab::upcoming:
        co_return co_await api->catalogPages(accessToken);
    case CatalogTab::finished:
        co_return co_await api->catalogPages(accessToken, QStringLiteral("FINISHED"));
    case CatalogTab::mine:
        break;
    }

    const std::array<std::optional<QString>, 4> statuses{
        std::nullopt, QStringLiteral("RUNNING"), QStringLiteral("FINALIZING"), QStringLiteral("FINISHED")};
    std::array<std::shared_ptr<SharedTask<QJsonObject>>, 4> fetches;
    // All four are started before the first is awaited, so they can overlap instead of running one
    // after another.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        fetches[i] = std::make_shared<SharedTask<QJsonObject>>();
        fetches[i]->run(api->catalogPages(accessToken, statuses[i]));
    }
    // Every fetch is awaited before the outcome is decided, so none still runs on the API object after a
    // failure has been reported to the caller.
    QJsonArray tournaments;
    std::exception_ptr failure;
    // Results are joined in the order of statuses, whichever answer arrives first.
    for (const auto& fetch : fetches) {
        try {
            const QJsonObject page = co_await fetch->result();
            for (const QJsonValue tournament : page.value(QLatin1String("tournaments")).toArray()) {
                if (tournament.isObject())
                    tournaments.append(tournament);
            }
        } catch (...) {
            // Keeps the first failure in that order: if the second and fourth fetches fail, the
            // second's error is rethrown and the records gathered from the others are dropped.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return QJsonObject{{QStringLiteral("tournaments"), tournaments}};
}

} // namespace velmarisa
