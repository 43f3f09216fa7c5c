#pragma once

#include "session/session_context.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

class ApiClient;

// Fetches a question's picture with the player's token: the service serves media only to players of the
// game, and an image element cannot send headers. A new address starts a new fetch; answers for an
// address that is no longer wanted are dropped.
class GamePictureLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The player's session, whose HTTP client fetches the picture.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The picture's absolute address; empty: nothing to fetch.
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY configured)
    /// The bearer token to send; nothing is fetched without one.
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY configured)
    /// Where the fetch stands.
    Q_PROPERTY(Status status READ status NOTIFY changed)
    /// The picture's encoded bytes once loaded.
    Q_PROPERTY(QByteArray data READ data NOTIFY changed)

public:
    enum class Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit GamePictureLoader(QObject* parent = nullptr);
    ~GamePictureLoader() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] const QUrl& url() const { return m_url; }
    void setUrl(const QUrl& url);
    [[nodiscard]] const QString& token() const { return m_token; }
    void setToken(const QString& token);
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] const QByteArray& data() const { return m_data; }
    // The picture's bytes could not be shown (the view decodes them).
    Q_INVOKABLE void markUndecodable();

Q_SIGNALS:
    void configured();
    void changed();

private:
    void update();
    void fetch(int generation);

    QPointer<SessionContext> m_session;
    std::shared_ptr<ApiClient> m_client;
    QUrl m_url;
    QString m_token;
    QUrl m_loadedUrl;
    Status m_status = Status::Idle;
    QByteArray m_data;
    int m_generation = 0;
};

} // namespace velmarisa
