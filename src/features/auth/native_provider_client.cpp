#include "native_provider_client.h"

#include "network/api_failures.h"

namespace velmarisa {

QCoro::Task<NativeProviderProof> NativeProviderClient::identityToken(QString provider, QString nonce,
                                                                     ExchangeCallback exchange) {
    if (provider != QLatin1String("google"))
        throw AuthFailure(QStringLiteral("PROVIDER_UNAVAILABLE"));
    DesktopGoogleClient client(m_googleSettings, std::move(exchange));
    co_return NativeProviderProof{co_await client.identityToken(std::move(nonce)), std::nullopt};
}

} // namespace velmarisa
