/*
 * Builds the requests of the tournament endpoints and turns their answers into JSON. The public
 * methods choose path and token and go through get, command or a request of their own; all of them
 * end in exchange, which checks the status before an ApiClient decoder parses the body. The
 * coroutines take their strings by value, since a reference could dangle once they suspend. The
 * object itself must outlive a running task, which reaches m_client through it.
 */
#include "tournament_api.h"

#include "network/unexpected_errors.h"

#include <QSet>

namespace velmarisa {

namespace {
const QString kCataloguePath = QStringLiteral("/v1/player/tournaments");
const QLatin1String kTournaments("tournaments");
const QLatin1String kNextCursor("nextCursor");
} // namespace

// The id passes through ApiClient::segment before it joins the path, while tail is appended as it
// is and so brings its own leading slash. With the default tail the result is the path of the
// tournament itself.
QString TournamentApi::tournamentPath(const QString& tournamentId, const char* tail) {
    return kCataloguePath + QLatin1Char('/') + ApiClient::segment(tournamentId) + QLatin1String(tail);
}

QCoro::Task<QByteArray> TournamentApi::exchange(ApiRequest request) {
    const HttpResponse response = co_await m_client.send(std::move(request));
    // The body is awaited before the status is checked, because a refusal's TournamentFailure is
    // built from the body too.
    const QByteArray body = co_await response.body();
    if (response.status() > 399)
        throw TournamentFailure::fromResponse(response.status(), response.headers(), body);
    co_return body;
}

QCoro::Task<QJsonObject> TournamentApi::get(QString path, QString accessToken) {
    ApiRequest request;
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    co_return ApiClient::decodeObject(co_await exchange(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::command(QString path, QString accessToken, HttpHeaders headers) {
    ApiRequest request;
    request.method = "POST";
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    // The path alone names the tournament and the action, so the commands share
    // ApiClient::emptyBody().
    request.body = ApiClient::emptyBody();
    request.headers = std::move(headers);
    co_return ApiClient::decodeObject(co_await exchange(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::catalogPage(QString accessToken, std::optional<QString> status,
                                                    std::optional<QString> cursor) {
    QueryParameters query;
    // An unset filter or cursor leaves its parameter out of the query instead of sending it
    // without a value.
    if (status)
        query.append({QStringLiteral("status"), *status});
    if (cursor)
        query.append({QStringLiteral("cursor"), *cursor});
    ApiRequest request;
    request.url = m_client.appendedUrl(kCataloguePath, query);
    request.accessToken = std::move(accessToken);
    co_return ApiClient::decodeObject(co_await exchange(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::catalog(QString accessToken) {
    co_return co_await catalogPage(std::move(accessToken), std::nullopt, std::nullopt);
}

QCoro::Task<QJsonObject> TournamentApi::catalogPages(QString accessToken, std::optional<QString> status) {
    QJsonArray tournaments;
    QSet<QString> seenCursors;
    std::optional<QString> cursor;
    QJsonObject page;
    for (;;) {
        // Token and status are copied rather than moved, since each further page needs them again
        // and must be asked for with the same filter.
        page = co_await catalogPage(accessToken, status, cursor);
        for (const QJsonValue tournament : page.value(kTournaments).toArray())
            tournaments.append(tournament);
        const QJsonValue next = page.value(kNextCursor);
        if (next.isUndefined() || next.isNull())
            break;
        // A cursor of another type raises TypeError instead of ending the loop, which would pass a
        // partial catalogue off as a whole one.
        if (!next.isString())
            throw TypeError("the catalogue's nextCursor is not text");
        const QString nextCursor = next.toString();
        // Without this check a repeating cursor would keep the loop and the collected array
        // growing without end. With the cursors A, B, A the throw comes after the third page, and
        // the tournaments gathered so far are dropped with it.
        if (seenCursors.contains(nextCursor))
            throw TournamentFailure(std::nullopt, std::nullopt, std::nullopt);
        seenCursors.insert(nextCursor);
        cursor = nextCursor;
    }
    // Here page is the last one read, so its other fields survive and its "nextCursor" is missing
    // or null.
    page.insert(kTournaments, tournaments);
    co_return page;
}

QCoro::Task<QJsonObject> TournamentApi::publicCatalog() {
    ApiRequest request;
    // Leaves accessToken at its default and takes the URL from resolvedUrl, where the calls with a
    // token use appendedUrl.
    request.url = m_client.resolvedUrl(kCataloguePath);
    co_return ApiClient::decodeObject(co_await exchange(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::detail(QString accessToken, QString tournamentId) {
    co_return co_await get(tournamentPath(tournamentId), std::move(accessToken));
}

QCoro::Task<QJsonObject> TournamentApi::lobby(QString accessToken, QString tournamentId) {
    co_return co_await get(tournamentPath(tournamentId, "/lobby"), std::move(accessToken));
}

QCoro::Task<QJsonObject> TournamentApi::spectatorAccess(QString accessToken, QString tournamentId) {
    co_return co_await get(tournamentPath(tournamentId, "/spectator-access"), std::move(accessToken));
}

QCoro::Task<QJsonArray> TournamentApi::materials(QString accessToken, QString tournamentId) {
    ApiRequest request;
    // The tournament is a query parameter here, not part of the path, and the answer is a JSON
    // array, so get with its decodeObject does not fit.
    request.url = m_client.appendedUrl(QStringLiteral("/v1/player/materials"),
                                       {{QStringLiteral("tournamentId"), tournamentId}});
    request.accessToken = std::move(accessToken);
    co_return ApiClient::decodeArray(co_await exchange(std::move(request)));
}

QCoro::Task<QJsonObject> TournamentApi::leagues(QString accessToken) {
    co_return co_await get(QStringLiteral("/v1/player/leagues"), std::move(accessToken));
}

QCoro::Task<QJsonObject> TournamentApi::enroll(QString accessToken, QString tournamentId) {
    HttpHeaders headers;
    // Made anew on each call, so a repeated enrolment carries its own id; leave and watch send no
    // extra headers.
    headers.append({QByteArrayLiteral("x-request-id"), ApiClient::timestampRequestId()});
    co_return co_await command(tournamentPath(tournamentId, "/enroll"), std::move(accessToken),
                               std::move(headers));
}

QCoro::Task<QJsonObject> TournamentApi::leave(QString accessToken, QString tournamentId) {
    co_return co_await command(tournamentPath(tournamentId, "/leave"), std::move(accessToken));
}

QCoro::Task<QJsonObject> TournamentApi::watch(QString accessToken, QString tournamentId) {
    co_return co_await command(tournamentPath(tournamentId, "/watch"), std::move(accessToken));
}

} // namespace velmarisa
