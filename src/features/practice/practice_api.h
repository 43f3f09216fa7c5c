#pragma once

#include "config/app_config.h"
#include "storage/secure_storage.h"

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace velmarisa {

// The record kept in secure storage: {"session": …, "pending": …}, null for a missing part.
struct PracticeRecord {
    std::optional<QJsonObject> session;
    std::optional<QJsonObject> pending;

    // FormatError for text that is not a JSON object, TypeError for an object of another shape (a part
    // that breaks its layout, or a pending command without a session).
    [[nodiscard]] static PracticeRecord fromText(const QString& text);
    [[nodiscard]] QString toText() const;

    bool operator==(const PracticeRecord&) const = default;
};

// The practice protocol: the service holds the game, the client sends commands. The session's creation and
// every command carry identifiers made here and written to secure storage before they are sent, so a
// request repeated after a failure or a restart is the same request; a command stays stored until the
// service has accepted it. Sends with a plain network client of its own: no player version, no diagnostics.
// Refusals (status 400 and above) raise PracticeFailure; anything else unexpected passes through.
class PracticeApi {
public:
    // The secure storage key of the record {"session": ..., "pending": ...}.
    static constexpr auto kStorageKey = "velmarisa.practice.v1";
    static constexpr std::chrono::milliseconds kRequestTimeout{15000};

    // Requests go out on `network` directly: they carry no player version and are not logged.
    PracticeApi(AppConfig config, std::shared_ptr<QNetworkAccessManager> network,
                std::shared_ptr<SecureStorage> storage,
                std::chrono::milliseconds requestTimeout = kRequestTimeout);
    ~PracticeApi();

    // The state of the stored session, creating a session first when there is none; with `restart`, the
    // stored one is forgotten and a new one made. A pending command is sent again first.
    [[nodiscard]] QCoro::Task<QJsonObject> open(bool restart = false);
    // Sends the command; while an earlier one is still pending, that one is sent instead.
    [[nodiscard]] QCoro::Task<QJsonObject> command(QString kind, int questionIndex,
                                                   std::optional<QString> optionKey);

    // {"requestId", "capability", and "sessionId" once the service has answered}; none before open.
    [[nodiscard]] const std::optional<QJsonObject>& session() const { return m_session; }
    // {"requestId", "kind", "questionIndex", "optionKey" for ANSWER}; none when nothing waits.
    [[nodiscard]] const std::optional<QJsonObject>& pending() const { return m_pending; }

    // 32 random hexadecimal digits laid out as "xxxxxxxx-xxxx-4xxx-8xxx-xxxxxxxxxxxx".
    [[nodiscard]] static QString uuid();
    // 32 random bytes as 64 lower-case hexadecimal digits.
    [[nodiscard]] static QString capability();

private:
    [[nodiscard]] QCoro::Task<> load();
    [[nodiscard]] QCoro::Task<> store();
    [[nodiscard]] QCoro::Task<QJsonObject> sendPending();
    [[nodiscard]] QCoro::Task<QJsonObject> send(QByteArray method, QString path,
                                                std::optional<QJsonObject> body);

    AppConfig m_config;
    std::shared_ptr<SecureStorage> m_storage;
    std::chrono::milliseconds m_requestTimeout;
    std::shared_ptr<QNetworkAccessManager> m_network;
    std::optional<QJsonObject> m_session;
    std::optional<QJsonObject> m_pending;
};

} // namespace velmarisa
