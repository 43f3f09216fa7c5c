#include "native_provider_client.h"

#include "network/api_failures.h"

namespace velmarisa {

QCoro::Task<NativeProviderProof> NativeProviderClient::identityToken(QString provider, QString nonce,
                                                                     ExchangeCallback exchange) {
    if (provider != QLatin1String("google"))
        throw AuthFailure(QStringLiteral("PROVIDER_UNAVAILABLE"));
    DesktopGoogleClient client(m_googleSettings, std::move(exchange));
    // Awaited on its own line: g++ 12 destroys the result of a co_await inside a braced initialiser twice.
    const QString token = co_await client.identityToken(std::move(nonce));
    co_return NativeProviderProof{token, std::nullopt};
}

} // namespace velmarisa
