/*
 * Signs players in through an external provider, with a local page standing in for Google's. A
 * client opens a challenge and gets its nonce, then sends the browser to the page with that nonce
 * and a PKCE code challenge, and a one-use code comes back on a loopback address. The exchange
 * trades code and verifier for an identity token, and the login trades the token for a session.
 * The nonce links challenge, grant and token, which live in ProviderStore between the requests, so
 * the steps work in this order.
 */
#include "provider_routes.h"

#include "auth_wire.h"
#include "password_policy.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace devservice {

namespace {
// A challenge can be opened for either name, but providerLogin ends in INVALID_IDENTITY_TOKEN for
// a provider other than google.
const QString kProviders = QStringLiteral("google|apple");
// RFC 7636: 43 to 128 unreserved characters.
const QString kVerifierPattern = QStringLiteral("[A-Za-z0-9._~-]{43,128}");
// googleAuthorize refuses a parameter that is not listed here, so a new one has to be added to
// this list before a client may send it.
const QString kAuthorizeParameters[] = {
    QStringLiteral("client_id"),      QStringLiteral("redirect_uri"),
    QStringLiteral("response_type"),  QStringLiteral("scope"),
    QStringLiteral("state"),          QStringLiteral("nonce"),
    QStringLiteral("code_challenge"), QStringLiteral("code_challenge_method"),
    QStringLiteral("prompt")};

// Unknown, expired, mismatched and already used challenges share this answer, so the caller is not
// told which of them it was.
Reply invalidChallenge() {
    return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
}

// The pattern lets a port of one to five digits through without a leading zero, and the number
// check cuts it at the top: 65535 passes, 65536 matches the pattern but is refused. \z is used
// because $ would also match before a final line break.
bool isLoopbackRedirect(const QString& uri) {
    static const QRegularExpression form(
        QStringLiteral("\\Ahttp://127\\.0\\.0\\.1:([1-9][0-9]{0,4})/oauth2/callback\\z"));
    const QRegularExpressionMatch match = form.match(uri);
    return match.hasMatch() && match.captured(1).toInt() <= 65535;
}

// Names and values are percent-encoded so that an & or = inside `state` cannot start a new
// parameter; the slash of a code such as "4/abc" becomes %2F. The address itself is taken as it is
// and must not have a query yet, which isLoopbackRedirect ensures.
QByteArray withQuery(const QString& redirectUri, const QList<std::pair<QString, QString>>& parameters) {
    QByteArray location = redirectUri.toUtf8() + '?';
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            location += '&';
        location += QUrl::toPercentEncoding(parameters[i].first) + '=' +
                    QUrl::toPercentEncoding(parameters[i].second);
    }
    return location;
}

// no-store keeps the answer out of caches, because the location can carry a one-use code.
Reply redirect(const QByteArray& location) {
    Reply reply;
    reply.status = 302;
    reply.headers = {
        {"location", location}, {"cache-control", "no-store"}, {"content-type", "text/plain; charset=utf-8"}};
    reply.body = QStringLiteral("Возвращаемся в Велмарису…").toUtf8();
    return reply;
}
} // namespace

// The stores and the clock are kept as references, so they have to outlive this object.
ProviderRoutes::ProviderRoutes(Router& router, ClientGate& gate, ProviderStore& providers,
                               AccountStore& accounts, SessionStore& sessions, const DevClock& clock)
    : m_gate(gate), m_providers(providers), m_accounts(accounts), m_sessions(sessions), m_clock(clock) {
    router.add("POST", QStringLiteral("/v1/auth/provider/challenge"),
               handlerOf(this, &ProviderRoutes::openChallenge));
    router.add("POST", QStringLiteral("/v1/auth/provider/google-desktop/exchange"),
               handlerOf(this, &ProviderRoutes::googleExchange));
    router.add("POST", QStringLiteral("/v1/auth/provider/login"),
               handlerOf(this, &ProviderRoutes::providerLogin));
    router.add("GET", QStringLiteral("/__dev/google/authorize"),
               handlerOf(this, &ProviderRoutes::googleAuthorize));
}

// A repeat with the same provider, request id and install id gets the challenge already open, with
// its first expiry: opened at 12:00 and asked for again at 12:06, it still ends at 12:10.
Reply ProviderRoutes::openChallenge(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    const QString provider = body.matching(QStringLiteral("provider"), kProviders);
    const QString requestId =
        body.matching(QStringLiteral("requestId"), QString::fromLatin1(kRequestIdPattern));
    const Device device = readDevice(body);
    body.allowOnly({QStringLiteral("provider"), QStringLiteral("requestId"), QStringLiteral("device")});
    // The fields are all read before this one check, so a bad body is refused before the store is
    // touched.
    if (!body.ok())
        return body.failure();
    // The reference points into the store's hash, so it is copied into the answer before anything
    // can insert or erase there.
    const ProviderChallenge& challenge =
        m_providers.openChallenge(provider, requestId, device.installId, m_clock.now());
    return Reply::json(200, {{"challengeId", challenge.id},
                             {"nonce", challenge.nonce},
                             {"expiresAt", challenge.expiresAt.toString(Qt::ISODateWithMs)}});
}

// The challenge is checked before the code is taken: a wrong challenge id leaves the code usable,
// while a failure after takeCode costs it and the player has to authorise again.
Reply ProviderRoutes::googleExchange(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    body.literal(QStringLiteral("provider"), QStringLiteral("google"));
    const QString requestId =
        body.matching(QStringLiteral("requestId"), QString::fromLatin1(kRequestIdPattern));
    const QString challengeId = body.text(QStringLiteral("challengeId"));
    const QString code = body.text(QStringLiteral("code"));
    const QString verifier = body.matching(QStringLiteral("codeVerifier"), kVerifierPattern);
    const QString redirectUri = body.text(QStringLiteral("redirectUri"));
    const Device device = readDevice(body);
    body.allowOnly({QStringLiteral("provider"), QStringLiteral("requestId"), QStringLiteral("challengeId"),
                    QStringLiteral("code"), QStringLiteral("codeVerifier"), QStringLiteral("redirectUri"),
                    QStringLiteral("device")});
    if (!body.ok())
        return body.failure();

    const QDateTime now = m_clock.now();
    const ProviderChallenge* challenge = m_providers.challenge(challengeId, now);
    // The challenge has to belong to this request and this device. One that already has an answer
    // has done its sign-in and yields no further token, though providerLogin still repeats that
    // answer.
    if (!challenge || challenge->provider != QLatin1String("google") || challenge->requestId != requestId ||
        challenge->installId != device.installId || challenge->answer)
        return invalidChallenge();
    const std::optional<AuthorizationGrant> grant = m_providers.takeCode(code, now);
    if (!grant || grant->redirectUri != redirectUri)
        return Reply::error(400, QStringLiteral("INVALID_AUTHORIZATION_CODE"));
    // The page stored the hash and the client now shows the value behind it, which proves that the
    // code is redeemed by whoever started the authorisation.
    if (pkceChallenge(verifier) != grant->codeChallenge)
        return Reply::error(400, QStringLiteral("PKCE_VERIFICATION_FAILED"));
    // The client passed the challenge's nonce to the page, so a difference means that the code
    // came from an authorisation for another challenge.
    if (grant->nonce != challenge->nonce)
        return Reply::error(400, QStringLiteral("NONCE_MISMATCH"));
    // The e-mail comes from the grant, so changing the store's Google identity after the
    // authorisation does not change who signs in.
    return Reply::json(200,
                       {{"identityToken", m_providers.issueIdentityToken(grant->email, grant->nonce, now)}});
}

// The answer is stored in the challenge as the last step. A sign-in refused on the way leaves the
// challenge open, and the client can try again until it expires.
Reply ProviderRoutes::providerLogin(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    const QString provider = body.matching(QStringLiteral("provider"), kProviders);
    const QString requestId =
        body.matching(QStringLiteral("requestId"), QString::fromLatin1(kRequestIdPattern));
    const Device device = readDevice(body);
    const QString challengeId = body.text(QStringLiteral("challengeId"));
    const QString identityToken = body.text(QStringLiteral("identityToken"));
    const std::optional<QString> authorizationCode = body.optionalText(QStringLiteral("authorizationCode"));
    body.allowOnly({QStringLiteral("provider"), QStringLiteral("requestId"), QStringLiteral("device"),
                    QStringLiteral("challengeId"), QStringLiteral("identityToken"),
                    QStringLiteral("authorizationCode")});
    // Leaving the field out is accepted, sending "" is not. The body.ok() test comes first so that
    // an earlier refusal remains the one reported.
    if (body.ok() && authorizationCode && authorizationCode->isEmpty())
        body.fail(400, QStringLiteral("INVALID_REQUEST"),
                  QStringLiteral("authorizationCode is left out when there is none"));
    if (!body.ok())
        return body.failure();

    const QDateTime now = m_clock.now();
    // The pointer is written through at the end. Nothing in between may add or drop challenges;
    // identity() reads another hash and changes nothing.
    ProviderChallenge* challenge = m_providers.challenge(challengeId, now);
    if (!challenge || challenge->provider != provider || challenge->requestId != requestId ||
        challenge->installId != device.installId)
        return invalidChallenge();
    // The same request again, after a lost answer, gets the same session.
    if (challenge->answer) {
        // A retry has to bring the same token as the first time. It then gets the stored answer,
        // and no second session is opened.
        if (challenge->identityToken != identityToken)
            return invalidChallenge();
        return Reply::json(200, *challenge->answer);
    }
    // The nonce comparison keeps a token issued for one challenge from signing in under another.
    const std::optional<IdentityClaims> identity = m_providers.identity(identityToken, now);
    if (!identity || identity->nonce != challenge->nonce || provider != QLatin1String("google"))
        return Reply::error(401, QStringLiteral("INVALID_IDENTITY_TOKEN"));

    // The subject is tried first, so a linked account is found without its e-mail. The address
    // serves for the first Google sign-in, which links an existing account or creates one.
    Account* account = m_accounts.byGoogleSubject(identity->subject);
    if (!account) {
        // Google has verified the address, so an account with that address is the same player.
        account = m_accounts.byEmail(identity->email);
        if (!account) {
            account = &m_accounts.add(identity->email, {}, now);
            // The part before the first @ becomes the name a new player starts with.
            account->displayName = identity->email.section(u'@', 0, 0);
        }
        account->googleSubject = identity->subject;
        account->emailVerified = true;
        // An account found by e-mail may list google already, and the test prevents a duplicate.
        if (!account->providers.contains(QLatin1String("google")))
            account->providers.append(QStringLiteral("google"));
    }
    // This comes after the linking, so the link stays even when the sign-in is refused, and no
    // session has been opened yet.
    if (const auto refusal = ClientGate::signInRefusal(*account))
        return *refusal;
    const QJsonObject answer =
        m_sessions.open(account->id, device, now, account->sessionLifetimeSeconds, now).toJson();
    // Answer and token are set together, because the retry branch above compares the token before
    // it repeats the answer.
    challenge->answer = answer;
    challenge->identityToken = identityToken;
    return Reply::json(200, answer);
}

// The browser opens this page, so the header check of the other handlers is not made. Faulty
// parameters are answered here with a 400; the redirect carries either a code or the player's
// denial.
Reply ProviderRoutes::googleAuthorize(const Call& call) {
    const QUrlQuery query = call.request.query();
    for (const auto& [key, value] : query.queryItems()) {
        if (std::find(std::begin(kAuthorizeParameters), std::end(kAuthorizeParameters), key) ==
            std::end(kAuthorizeParameters))
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("unexpected parameter ") + key);
        // With no key given twice, the single-value reads below have one possible meaning.
        if (query.allQueryItemValues(key).size() != 1)
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("repeated parameter ") + key);
    }
    const QString redirectUri = call.query(QStringLiteral("redirect_uri"));
    if (call.query(QStringLiteral("client_id")) != QLatin1String(kGoogleClientId))
        return Reply::error(400, QStringLiteral("INVALID_CLIENT"));
    // The address is checked before anything is sent to it, since the code travels there.
    if (!isLoopbackRedirect(redirectUri))
        return Reply::error(400, QStringLiteral("INVALID_REDIRECT_URI"));
    if (call.query(QStringLiteral("response_type")) != QLatin1String("code"))
        return Reply::error(400, QStringLiteral("UNSUPPORTED_RESPONSE_TYPE"));
    // The scope is a list separated by spaces and compared word by word: "openid email" passes,
    // "openidx" does not.
    if (!call.query(QStringLiteral("scope")).split(u' ').contains(QLatin1String("openid")))
        return Reply::error(400, QStringLiteral("INVALID_SCOPE"));
    const QString state = call.query(QStringLiteral("state"));
    if (state.isEmpty())
        return Reply::error(400, QStringLiteral("INVALID_STATE"));
    const QString nonce = call.query(QStringLiteral("nonce"));
    // The range takes in the 64-character nonces that ProviderStore::openChallenge makes.
    if (nonce.size() < 32 || nonce.size() > 128)
        return Reply::error(400, QStringLiteral("INVALID_NONCE"));
    const QString codeChallenge = call.query(QStringLiteral("code_challenge"));
    // A SHA-256 hash has 32 bytes, or 256 bits; at 6 bits a character, unpadded base64url needs 43
    // characters.
    if (!QRegularExpression(QStringLiteral("\\A[A-Za-z0-9_-]{43}\\z")).match(codeChallenge).hasMatch())
        return Reply::error(400, QStringLiteral("INVALID_CODE_CHALLENGE"));
    if (call.query(QStringLiteral("code_challenge_method")) != QLatin1String("S256"))
        return Reply::error(400, QStringLiteral("UNSUPPORTED_CHALLENGE_METHOD"));
    if (call.hasQuery(QStringLiteral("prompt")) &&
        !QStringList{QStringLiteral("select_account"), QStringLiteral("consent"), QStringLiteral("login"),
                     QStringLiteral("none")}
             .contains(call.query(QStringLiteral("prompt"))))
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("unknown prompt"));

    // takeDenial clears the flag, so it is asked after all the checks: a malformed request does
    // not use up the denial.
    if (m_providers.takeDenial())
        return redirect(withQuery(redirectUri, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                                {QStringLiteral("state"), state}}));
    // The first three values are what googleExchange later compares with the client's redirect
    // address, verifier and challenge.
    const QString code =
        m_providers.grantCode({redirectUri, codeChallenge, nonce, m_providers.googleIdentity(),
                               m_clock.now().addSecs(ProviderStore::kCodeLifetimeSeconds)});
    // `state` goes back unchanged, so that the client can match the answer to the request it sent.
    return redirect(
        withQuery(redirectUri, {{QStringLiteral("code"), code}, {QStringLiteral("state"), state}}));
}

} // namespace devservice
