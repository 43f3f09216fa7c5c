#pragma once

#include "catalog_tab.h"
#include "k4_favorites.h"
#include "k4_tournament_filters.h"
#include "network/access_token_provider.h"
#include "prepared_tournament.h"
#include "session/session_context.h"
#include "time/clock.h"
#include "tournament_api.h"
#include "tournament_card_list.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace velmarisa {

// The tournament catalogue of the shell: three tabs with a cache each, search and filters, a periodic
// refresh while the section is shown, and the state the body shows. Loads may overlap; the load
// generation lets only the newest one write the cache and the display.
class K4TournamentsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in session; setting it (from QML) wires the client, the storage and starts the first load.
    Q_PROPERTY(
        velmarisa::SessionContext* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED)
    /// True while the tournaments section is the one shown in the shell.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    /// True while the application is in the foreground.
    Q_PROPERTY(bool applicationActive READ applicationActive WRITE setApplicationActive NOTIFY
                   applicationActiveChanged)
    /// Selected tab: 0 "Предстоящие", 1 "Мои", 2 "Завершённые".
    Q_PROPERTY(int tab READ tab WRITE selectTab NOTIFY tabChanged)
    /// The tabs' labels in order.
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    /// The search text as typed.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    /// The current filter choices.
    Q_PROPERTY(velmarisa::K4TournamentFilters filters READ filters NOTIFY filtersChanged)
    /// Search or filters narrow the list ("Сбросить поиск и фильтры" shows).
    Q_PROPERTY(bool narrowed READ narrowed NOTIFY filtersChanged)
    /// What the body shows.
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    /// Title and message of the loading, error and empty states.
    Q_PROPERTY(QString stateTitle READ stateTitle NOTIFY bodyChanged)
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY bodyChanged)
    /// The listed cards.
    Q_PROPERTY(velmarisa::TournamentCardList* cards READ cards CONSTANT)
    /// The favourite marks; null until the storage is known.
    Q_PROPERTY(velmarisa::K4Favorites* favorites READ favorites NOTIFY sessionChanged)
    /// A refresh is under way.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    /// A passing message ("Не удалось загрузить лиги…"); empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // QML reaches only enumerators that begin with a capital letter.
    enum class Body { Loading, Failed, Empty, Listed };
    Q_ENUM(Body)

    static constexpr int defaultRefreshMs = 10'000;
    static constexpr int noticeMs = 4'000;
    static constexpr char leaguesFailedNotice[] = "Не удалось загрузить лиги. Попробуйте ещё раз.";

    // For QML: set the session to start.
    explicit K4TournamentsState(QObject* parent = nullptr);
    // Starts the first load at once.
    K4TournamentsState(AccessTokenProvider& tokens, std::shared_ptr<TournamentApi> api,
                       const std::shared_ptr<SecureStorage>& storage, const Clock& clock, int refreshMs,
                       QObject* parent = nullptr);
    ~K4TournamentsState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);
    [[nodiscard]] bool applicationActive() const { return m_applicationActive; }
    void setApplicationActive(bool active);
    [[nodiscard]] int tab() const { return static_cast<int>(m_tab); }
    // Sets the tab and starts a new load; the tab's cached object shows until it ends.
    void selectTab(int tab);
    [[nodiscard]] QStringList tabLabels() const;
    [[nodiscard]] const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    [[nodiscard]] const K4TournamentFilters& filters() const { return m_filters; }
    [[nodiscard]] bool narrowed() const { return m_filters.active() || !m_searchText.isEmpty(); }
    [[nodiscard]] Body body() const { return m_body; }
    [[nodiscard]] QString stateTitle() const;
    [[nodiscard]] QString stateMessage() const;
    [[nodiscard]] TournamentCardList* cards() { return &m_cards; }
    [[nodiscard]] K4Favorites* favorites() const { return m_favorites.get(); }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] const QString& notice() const { return m_notice; }
    [[nodiscard]] int loadGeneration() const { return m_generation; }
    [[nodiscard]] const QHash<QString, QString>& leagueNames() const { return m_leagueNames; }
    [[nodiscard]] TournamentApi* api() const { return m_api.get(); }

    // The retry of the error state: a new load of the selected tab.
    Q_INVOKABLE void retry();
    // The refresh button, the timer and the return from a detail screen. Errors are swallowed.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setFilters(const QString& period, const QString& league, const QString& format,
                                bool availableOnly, int minQuestions, int maxQuestions);
    void setFilters(K4TournamentFilters filters);
    // "Сбросить поиск и фильтры".
    Q_INVOKABLE void resetSearchAndFilters();
    // Fetches the leagues and asks the view to open the filter sheet (filtersSheetRequested), or shows the
    // notice when the leagues cannot be had.
    Q_INVOKABLE void openFilters();
    // A card was tapped: announces the tournament to open.
    Q_INVOKABLE void openTournament(const QString& tournamentId);
    // Back from a detail screen opened from this list.
    Q_INVOKABLE void returnFromDetail() { refresh(); }

Q_SIGNALS:
    void sessionChanged();
    void shownChanged();
    void applicationActiveChanged();
    void tabChanged();
    void searchTextChanged();
    void filtersChanged();
    void bodyChanged();
    void refreshingChanged();
    void noticeChanged();
    void tournamentOpened(const QString& tournamentId);
    // choices: [{code, name}] in order; filters: what the sheet starts from.
    void filtersSheetRequested(const QVariantList& choices, const velmarisa::K4TournamentFilters& filters);

private:
    struct Loaded {
        QJsonObject catalogue;
        QList<PreparedTournament> prepared;
    };
    // The load whose result the body shows.
    struct CurrentLoad {
        int generation = 0;
        std::optional<Loaded> result;
        bool failed = false;
    };

    void attach(AccessTokenProvider* tokens, std::shared_ptr<TournamentApi> api,
                const std::shared_ptr<SecureStorage>& storage);
    // Starts a load of the selected tab as the current one.
    void loadSelected();
    // Loads the tab, caching the result when no newer load began meanwhile; gives the generation it took.
    [[nodiscard]] QCoro::Task<Loaded> loadTab(int generation, CatalogTab tab);
    [[nodiscard]] QCoro::Task<> runCurrent(int generation, CatalogTab tab);
    [[nodiscard]] QCoro::Task<> runRefresh();
    [[nodiscard]] QCoro::Task<> runOpenFilters();
    void showNotice(const QString& text);
    void relist();

    QPointer<SessionContext> m_session;
    AccessTokenProvider* m_tokens = nullptr;
    std::shared_ptr<TournamentApi> m_api;
    std::shared_ptr<K4Favorites> m_favorites;
    const Clock* m_clock;
    QTimer m_timer;
    QTimer m_noticeTimer;

    bool m_shown = false;
    bool m_applicationActive = true;
    CatalogTab m_tab = CatalogTab::upcoming;
    QString m_searchText;
    K4TournamentFilters m_filters;
    CurrentLoad m_current;
    QHash<int, Loaded> m_cache;
    QHash<QString, QString> m_leagueNames;
    int m_generation = 0;
    bool m_refreshing = false;
    Body m_body = Body::Loading;
    QString m_notice;
    TournamentCardList m_cards;
};

} // namespace velmarisa
