/*
 * Runs one browser sign-in as a coroutine. identityToken checks its inputs, starts a loopback
 * listener, opens the authorisation address, waits for a code and hands it with the PKCE verifier
 * to the exchange callback. The listener and the timer both report to one CallbackOutcome, where
 * the first result wins. A failure inside the attempt is held until the timer, the port and the
 * busy flag are released, and only then thrown to the caller.
 */
#include "desktop_google_client.h"

#include "async/with_timeout.h"
#include "auth_api.h"
#include "loopback_callback_listener.h"
#include "network/api_failures.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <array>
#include <memory>

namespace velmarisa {

namespace {

constexpr qsizetype minimumNonceLength = 32;
constexpr qsizetype maximumNonceLength = 128;

QByteArray urlSafe(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The code travels to Google over HTTPS; plain HTTP is accepted only for a stand-in on this machine.
bool isTrustedEndpoint(const QUrl& endpoint) {
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return false;
    if (endpoint.scheme() == QLatin1String("https"))
        return true;
    return endpoint.scheme() == QLatin1String("http") &&
           (endpoint.host() == QLatin1String("127.0.0.1") || endpoint.host() == QLatin1String("localhost"));
}

AuthFailure unavailable() {
    return AuthFailure(QStringLiteral("PROVIDER_UNAVAILABLE"));
}

} // namespace

DesktopGoogleClient::DesktopGoogleClient(GoogleDesktopSettings settings, ExchangeCallback exchange)
    : m_settings(std::move(settings)), m_exchange(std::move(exchange)) {}

bool DesktopGoogleClient::isGoogleClientId(const QString& clientId) {
    // The part before the suffix is one label without dots: "123-abc.apps.googleusercontent.com"
    // matches, "a.b.apps.googleusercontent.com" does not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9_-]+\.apps\.googleusercontent\.com$)"));
    return pattern.match(clientId).hasMatch();
}

QString DesktopGoogleClient::randomUrlSafeText() {
    // Eight words of four bytes make the 32 bytes. The resulting 43 characters are also the
    // shortest verifier that PKCE permits.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        urlSafe(QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words))));
}

QString DesktopGoogleClient::codeChallenge(const QString& verifier) {
    // Latin-1 loses nothing for a verifier from randomUrlSafeText, whose characters are all ASCII.
    return QString::fromLatin1(
        urlSafe(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)));
}

QUrl DesktopGoogleClient::authorizationUrl(const QUrl& endpoint, const QString& clientId,
                                           const QString& redirectUri, const QString& state,
                                           const QString& nonce, const QString& challenge) {
    const QList<std::pair<QString, QString>> parameters{
        {QStringLiteral("client_id"), clientId},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), QStringLiteral("openid")},
        {QStringLiteral("state"), state},
        {QStringLiteral("nonce"), nonce},
        {QStringLiteral("code_challenge"), challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("prompt"), QStringLiteral("select_account")}};
    QByteArray query;
    for (const auto& [key, value] : parameters) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QUrl url = endpoint;
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QCoro::Task<QString> DesktopGoogleClient::identityToken(QString nonce) {
    // A second call during a running attempt fails here without touching the first one's busy
    // flag. Both nonce bounds are inclusive: 32 and 128 characters pass, 31 and 129 do not.
    if (m_busy || !isGoogleClientId(m_settings.clientId) ||
        !isTrustedEndpoint(m_settings.authorizationEndpoint) || nonce.size() < minimumNonceLength ||
        nonce.size() > maximumNonceLength)
        throw unavailable();
    m_busy = true;
    // Everything the attempt needs lives in this frame; the object is touched again only to clear busy.
    const GoogleDesktopSettings settings = m_settings;
    const ExchangeCallback exchange = m_exchange;
    bool* const busy = &m_busy;

    const QString verifier = randomUrlSafeText();
    const QString state = randomUrlSafeText();
    // Declared before the listener and the timer, which both point to it, so it is destroyed after
    // them.
    auto outcome = std::make_unique<CallbackOutcome>();
    auto listener =
        std::make_unique<LoopbackCallbackListener>(state, outcome.get(), settings.idleConnectionTimeout);
    auto timer = std::make_unique<QTimer>();
    const auto finish = [&] {
        timer->stop();
        listener->close();
        *busy = false;
    };

    QString token;
    std::exception_ptr failure;
    try {
        if (!listener->listen())
            throw unavailable();
        // The port is chosen by listen, so the address can be read only after it has succeeded.
        const QString redirectUri = listener->redirectUri();
        timer->setSingleShot(true);
        timer->setInterval(settings.timeout);
        QObject::connect(timer.get(), &QTimer::timeout, outcome.get(), [target = outcome.get()] {
            target->deliverFailure(QStringLiteral("PROVIDER_TIMEOUT"));
        });
        timer->start();

        const QUrl address = authorizationUrl(settings.authorizationEndpoint, settings.clientId, redirectUri,
                                              state, nonce, codeChallenge(verifier));
        if (!settings.launcher || !settings.launcher(address))
            throw unavailable();

        // A result that is already there has sent its signal, and waiting for another would never
        // end.
        if (!outcome->isDelivered())
            co_await qCoro(outcome.get(), &CallbackOutcome::delivered);
        const QString code = outcome->takeCode();

        // The exchange has its own limit. The browser timer may still fire meanwhile, but the
        // outcome already holds the code and ignores it. With the default limits the two waits add
        // up to 180 + 20 = 200 seconds at most.
        token = co_await withTimeout(exchange(code, verifier, redirectUri), settings.exchangeTimeout);
        if (token.isEmpty() || token.size() > AuthApi::maximumIdentityTokenLength)
            throw AuthFailure(QStringLiteral("INVALID_PROVIDER_PROOF"));
    } catch (const AuthFailure&) {
        // AuthFailure keeps its code, so a cancellation or a refusal by the exchange reaches the
        // caller unchanged; other exceptions are translated below.
        failure = std::current_exception();
    } catch (const TimeoutError&) {
        failure = std::make_exception_ptr(AuthFailure(QStringLiteral("PROVIDER_TIMEOUT")));
    } catch (...) {
        failure = std::make_exception_ptr(unavailable());
    }
    // Runs on success and failure alike, before the rethrow, so the caller finds the client no
    // longer busy.
    finish();
    if (failure)
        std::rethrow_exception(failure);
    co_return token;
}

} // namespace velmarisa
