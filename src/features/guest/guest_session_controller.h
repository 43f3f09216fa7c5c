#pragma once

#include "guest_api.h"

#include "network/access_token_provider.h"
#include "storage/secure_storage.h"
#include "time/clock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace velmarisa {

// The guest's session for one tournament: the short-lived access token and the recovery secret that renews
// it. The secret is kept in secure storage per tournament, so that the guest who comes back to the same
// tournament on this device is the same guest again. Tells its listeners whenever it accepts a token.
class GuestSessionController : public QObject, public AccessTokenProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guest journey")

public:
    GuestSessionController(std::shared_ptr<GuestApi> api, std::shared_ptr<SecureStorage> storage,
                           const Clock& clock = SystemClock::instance(), QObject* parent = nullptr);

    // The storage key of a tournament's recovery secret.
    [[nodiscard]] static QString recoveryKey(const QString& tournamentId);

    [[nodiscard]] const std::shared_ptr<GuestApi>& api() const { return m_api; }
    [[nodiscard]] const std::optional<QString>& tournamentId() const { return m_tournamentId; }
    [[nodiscard]] const std::optional<QString>& accessToken() const { return m_accessToken; }
    [[nodiscard]] const std::optional<QDateTime>& expiresAt() const { return m_expiresAt; }

    // A token is held and has not expired.
    [[nodiscard]] bool active() const;
    // The token, renewed with the recovery secret first when it is no longer active; std::logic_error
    // "GUEST_SESSION_EXPIRED" when there is nothing to renew it with.
    [[nodiscard]] QCoro::Task<QString> validAccessToken() override;
    // A new guest of the tournament; its recovery secret is stored before the session is taken.
    [[nodiscard]] QCoro::Task<> create(QString tournamentId, QString nickname);
    // The guest this device already was in the tournament, renewed by the stored secret; false when none
    // is stored.
    [[nodiscard]] QCoro::Task<bool> restore(QString tournamentId);

Q_SIGNALS:
    void changed();

private:
    // Takes the tournament, the secret and the token of a session answer; a malformed answer changes nothing.
    void accept(const QString& tournamentId, const QString& recoverySecret, const QJsonObject& answer);

    std::shared_ptr<GuestApi> m_api;
    std::shared_ptr<SecureStorage> m_storage;
    const Clock* m_clock;
    std::optional<QString> m_tournamentId;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_recoverySecret;
    std::optional<QDateTime> m_expiresAt;
};

} // namespace velmarisa
