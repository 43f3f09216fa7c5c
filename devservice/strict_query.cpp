/*
 * Compares the keys in a call's query string with the endpoint's own list and answers the first
 * stranger with a 400 problem; nullopt lets the handler go on.
 */
#include "strict_query.h"

#include "tournament_wire.h"

#include <QUrlQuery>

#include <algorithm>

namespace devservice {

std::optional<Reply> unknownQuery(const Call& call, std::initializer_list<QString> allowed) {
    for (const auto& [key, value] : QUrlQuery(call.request.url()).queryItems()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return problem(400, QStringLiteral("UNKNOWN_QUERY_PARAMETER"), QStringLiteral("Неверный запрос"),
                           QStringLiteral("unexpected query parameter ") + key);
    }
    return std::nullopt;
}

} // namespace devservice
