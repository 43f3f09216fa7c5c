#pragma once

#include "features/tournaments/k4_favorites.h"
#include "features/tournaments/tournament_card_list.h"
#include "navigation/page_return.h"
#include "news_rows.h"
#include "session/session_context.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace velmarisa {

class ProductRepository;
class TournamentApi;

// The home section: one load asks for the profile, the catalogue, the news, the leagues and the player's
// tournament identity together. The profile and the catalogue are needed; without news the section offers
// to load again, without leagues the cards name none, and an identity answer that fails or takes longer
// than two seconds only leaves the reminder out. A new load replaces the pending one and shows the loading
// panel until it ends.
class K4HomeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens and the HTTP client of the section's requests.
    Q_PROPERTY(
        velmarisa::SessionContext* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED)
    /// The root navigator: pages opened from the section through openAbove load it again once closed.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    /// True while the home section is the one shown; turning true again loads anew.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    /// The shell offers the return to a running game: its card replaces the hero and the identity reminder.
    Q_PROPERTY(bool gameRunning READ gameRunning WRITE setGameRunning NOTIFY gameRunningChanged)
    /// Loading, Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// "Привет, Анна!".
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    /// The player's avatar key; empty when none.
    Q_PROPERTY(QString avatarKey READ avatarKey NOTIFY changed)
    /// The profile record, for the readiness card.
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY changed)
    /// The profile's public and private parts, handed to the editing screen.
    Q_PROPERTY(QVariantMap publicProfile READ publicProfile NOTIFY changed)
    Q_PROPERTY(QVariantMap privateAccount READ privateAccount NOTIFY changed)
    /// The reminder to confirm name and city for tournaments shows.
    Q_PROPERTY(bool identityReminder READ identityReminder NOTIFY changed)
    /// The reminder's text.
    Q_PROPERTY(QString identityReminderText READ identityReminderText NOTIFY changed)
    /// The featured tournament's record for the hero card; null for the invitation to find one.
    Q_PROPERTY(QVariant featured READ featured NOTIFY changed)
    /// The first three upcoming tournaments.
    Q_PROPERTY(velmarisa::TournamentCardList* upcoming READ upcoming CONSTANT)
    /// The favourite marks of the cards' hearts; null until the session is known.
    Q_PROPERTY(velmarisa::K4Favorites* favorites READ favorites NOTIFY sessionChanged)
    /// The first two news items.
    Q_PROPERTY(QAbstractListModel* news READ news CONSTANT)
    /// There are news cards (their heading shows).
    Q_PROPERTY(bool hasNews READ hasNews NOTIFY changed)
    /// The news could not be loaded: "Новости не загрузились · Повторить" shows.
    Q_PROPERTY(bool newsUnavailable READ newsUnavailable NOTIFY changed)
    /// A passing message ("Не удалось открыть новость…"); empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // QML reaches only enumerators that begin with a capital letter.
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    static constexpr std::chrono::milliseconds kIdentityTimeout{2000};
    static constexpr int kNoticeMs = 4000;
    static constexpr int kShownTournaments = 3;

    explicit K4HomeState(QObject* parent = nullptr);
    ~K4HomeState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);
    [[nodiscard]] bool gameRunning() const { return m_gameRunning; }
    void setGameRunning(bool running);
    void setIdentityTimeout(std::chrono::milliseconds timeout) { m_identityTimeout = timeout; }
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString greeting() const;
    [[nodiscard]] QString avatarKey() const;
    [[nodiscard]] QVariantMap profile() const { return m_profile.toVariantMap(); }
    [[nodiscard]] QVariantMap publicProfile() const;
    [[nodiscard]] QVariantMap privateAccount() const;
    [[nodiscard]] bool identityReminder() const;
    [[nodiscard]] QString identityReminderText() const;
    [[nodiscard]] QVariant featured() const;
    [[nodiscard]] TournamentCardList* upcoming() { return &m_upcoming; }
    [[nodiscard]] K4Favorites* favorites() const { return m_favorites.get(); }
    [[nodiscard]] NewsRows* news() { return &m_news; }
    [[nodiscard]] bool hasNews() const { return m_news.rowCount() > 0; }
    [[nodiscard]] bool newsUnavailable() const { return m_newsUnavailable; }
    [[nodiscard]] const QString& notice() const { return m_notice; }

    void classBegin() override {}
    // The first load, once the view has set everything.
    void componentComplete() override { start(); }
    // The first load; once only. Tests that build a model without QML call it themselves.
    void start();

    // Loads the section again: "Повторить", the pull-down, F5, and the return from a screen opened here.
    Q_INVOKABLE void load();
    // The hero's action: the featured tournament, or the tournaments section when there is none.
    Q_INVOKABLE void openFeatured();
    // Opens a page above the shell; the section loads again once it is closed (a tournament may have been
    // joined, the profile or the identity confirmed meanwhile).
    Q_INVOKABLE void openAbove(const QString& route, const QVariantMap& arguments) {
        m_pages.open(route, arguments);
    }
    // Fetches the news item of the card at `row` and announces it (newsOpened), or says it could not.
    Q_INVOKABLE void openNews(int row);

    [[nodiscard]] Navigator* navigator() const { return m_pages.navigator(); }
    void setNavigator(Navigator* navigator) {
        if (m_pages.setNavigator(navigator))
            Q_EMIT navigatorChanged();
    }

Q_SIGNALS:
    void sessionChanged();
    void navigatorChanged();
    void shownChanged();
    void gameRunningChanged();
    void changed();
    void noticeChanged();
    void tournamentOpened(const QString& tournamentId);
    void tournamentsRequested();
    // The loaded news record, for the news page.
    void newsOpened(const QVariantMap& news);

private:
    struct Loaded {
        QJsonObject profile;
        QJsonObject catalogue;
        QJsonObject news;
        bool newsUnavailable = false;
        QJsonObject leagues;
        QJsonObject identity;
    };

    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runOpenNews(QString slug);
    void show(const Loaded& loaded);
    void showNotice(const QString& text);

    QPointer<SessionContext> m_session;
    std::shared_ptr<ProductRepository> m_products;
    std::shared_ptr<TournamentApi> m_tournaments;
    std::shared_ptr<K4Favorites> m_favorites;
    std::chrono::milliseconds m_identityTimeout = kIdentityTimeout;
    bool m_started = false;
    bool m_shown = false;
    bool m_gameRunning = false;
    int m_generation = 0;

    State m_state = State::Loading;
    QJsonObject m_profile;
    QJsonObject m_identity;
    std::optional<QJsonObject> m_featured;
    TournamentCardList m_upcoming;
    NewsRows m_news;
    bool m_newsUnavailable = false;
    QString m_notice;
    QTimer m_noticeTimer;
    PageReturn m_pages{this, [this] { load(); }};
};

} // namespace velmarisa
