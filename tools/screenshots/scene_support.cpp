/*
 * Keeps the registry of scene sources and drives the client through the steps that scenes share.
 * Functions that build scenes are registered first, and the tool asks for the combined list later.
 * The steps work on the client's own objects, found by type or object name: sign in, open a
 * section or a page, then poll a property until it says the work is done. Polling spins the event
 * loop, which is what lets the client advance between two steps.
 */
#include "scene.h"

namespace velmarisa::screenshots {

namespace {
// Not owned: StagedScene points it at its own service before arranging the scene and clears it on
// destruction, so it serves one scene at a time.
devservice::DevService* g_service = nullptr;

// A function-local static is constructed on first use, so registration works whichever source
// file's static initialisers happen to run first.
QList<std::function<QList<Scene>()>>& sceneSources() {
    static QList<std::function<QList<Scene>()>> sources;
    return sources;
}
} // namespace

// The return value carries no result; it lets a namespace-scope constant be initialised by the
// call.
bool registerScenes(std::function<QList<Scene>()> scenes) {
    sceneSources().append(std::move(scenes));
    return true;
}

// The sources are called here rather than at registration, so the scenes are built afresh for each
// call.
QList<Scene> registeredScenes() {
    QList<Scene> all;
    for (const auto& source : sceneSources())
        all.append(source());
    return all;
}

// Valid only while a scene is staged; outside that time the pointer is null and must not be
// dereferenced.
devservice::DevService& currentService() {
    return *g_service;
}

void setCurrentService(devservice::DevService* service) {
    g_service = service;
}

void spin(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool gateIs(VelmarisaAppState& state, VelmarisaAppState::Gate gate) {
    return state.gate() == gate;
}

// The sign-in flow of the first page, once it is shown.
AuthFlow* signInFlow(QQuickWindow& window) {
    return window.findChild<AuthFlow*>(QStringLiteral("authFlow"));
}

bool flowShows(QQuickWindow& window, AuthFlow::Page page) {
    AuthFlow* flow = signInFlow(window);
    return flow && flow->page() == page;
}

// Spins until the condition holds or five seconds have passed.
void waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the first spin, so one that already holds costs no time.
    // Running out of time is not reported: a caller that depends on the outcome checks it
    // afterwards, as openCatalogue does with its pointers.
    while (!condition() && timer.elapsed() < 5000)
        spin(20);
}

// The flow must already exist, so callers run this after the form has shown. What gets submitted
// depends on the mode the flow was switched to beforehand.
void submit(QQuickWindow& window, const QString& email, const QString& password) {
    AuthFlow* flow = signInFlow(window);
    flow->setEmail(email);
    flow->setPassword(password);
    flow->submit();
}

void signInDemo(VelmarisaAppState&, QQuickWindow& window) {
    submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail),
           QString::fromLatin1(devservice::demo::kPassword));
    waitFor([&] { return flowShows(window, AuthFlow::Page::SignedIn); });
}

// Signs the demo account in and shows the tournaments section once its first load has ended.
K4TournamentsState* openCatalogue(VelmarisaAppState& state, QQuickWindow& window) {
    signInDemo(state, window);
    ProductShell* shell = nullptr;
    waitFor([&] { return (shell = findInWindow<ProductShell>(window)) != nullptr; });
    // The section is made when first shown.
    if (shell)
        shell->setSection(ProductShell::tournaments);
    K4TournamentsState* catalogue = nullptr;
    waitFor([&] {
        return (catalogue = findInWindow<K4TournamentsState>(window, QStringLiteral("catalogueModel"))) !=
               nullptr;
    });
    if (!catalogue) {
        std::fprintf(stderr, "the catalogue is not on screen\n");
        return nullptr;
    }
    // This asks that loading has ended, not that it succeeded, so the error scene can use the same
    // path.
    waitFor(
        [&] { return catalogue->body() != K4TournamentsState::Body::Loading && !catalogue->refreshing(); });
    return catalogue;
}

void showTab(VelmarisaAppState& state, QQuickWindow& window, int tab) {
    if (K4TournamentsState* catalogue = openCatalogue(state, window)) {
        catalogue->selectTab(tab);
        waitFor([&] { return catalogue->body() != K4TournamentsState::Body::Loading; });
    }
}

// A tournament of the screenshot world, its times relative to the service's clock.
void addTournament(devservice::DevService& service, const QString& id,
                   const std::function<void(devservice::Tournament&, const QDateTime&)>& shape) {
    const QDateTime now = service.clock().now();
    devservice::Tournament tournament;
    tournament.id = id;
    tournament.title = QStringLiteral("Кубок северных городов");
    tournament.description =
        QStringLiteral("Двадцать вопросов о городах, реках и людях Севера. Побеждает тот, "
                       "кто ответит точнее и быстрее остальных.");
    tournament.organizer = QStringLiteral("Клуб «Полярная звезда»");
    tournament.gameMode = QStringLiteral("individual");
    tournament.questionCount = 20;
    tournament.capacity = 60;
    tournament.durationMinutes = 25;
    tournament.answerSeconds = 15;
    tournament.trophyKey = QStringLiteral("trophy-04");
    // Rounded down to the whole minute, then moved 47 minutes on: at 12:34:56 the start is
    // 13:21:00 and registration closes at 13:20:00. Registration is therefore open by default.
    tournament.startAt =
        QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 60 * 60 + 47 * 60, QTimeZone::utc());
    tournament.registrationOpensAt = tournament.startAt.addDays(-2);
    tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
    tournament.rules =
        QStringLiteral("Турнир проходит в один раунд. При равенстве очков выше тот, кто ответил "
                       "быстрее. Подсказки и поиск во время игры запрещены.");
    const QStringList names{"Мирон Лебедев", "Ольга Крылова", "Тимур Алиев", "Вера Соколова",
                            "Данила Орлов",  "Ксения Белова", "Артём Зайцев"};
    for (int i = 0; i < names.size(); ++i)
        tournament.bots.append({names[i], QString()});
    // Runs after the defaults so that it can override them. The registration times were already
    // derived from the default start and do not follow a start changed here.
    shape(tournament, now);
    service.tournaments().add(std::move(tournament));
}

void openRoute(QQuickWindow& window, VelmarisaAppState& state, const QString& route, QVariantMap properties) {
    signInDemo(state, window);
    // Inserted after sign-in, into this function's own copy of the map; it replaces any "session"
    // entry the caller passed.
    properties.insert(QStringLiteral("session"), QVariant::fromValue(state.session()));
    state.navigator()->open(route, properties);
    const QPointF corner(window.width() - 1, window.height() - 1);
    QMouseEvent away(QEvent::MouseMove, corner, window.mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &away);
}

void openTournamentPage(QQuickWindow& window, VelmarisaAppState& state, const QString& route,
                        const QVariantMap& properties, const char* modelName) {
    openRoute(window, state, route, properties);
    waitFor([&] {
        QObject* model = window.findChild<QObject*>(QString::fromLatin1(modelName));
        if (!model)
            return false;
        // The lobby model reports a boolean "ready", the others a numeric "loadState". The view
        // compares the text, not the pointer. A missing property converts to false or 0, so a
        // wrong model name or property simply uses up the wait.
        return modelName == QByteArrayView("lobby") ? model->property("ready").toBool()
                                                    : model->property("loadState").toInt() == 2;
    });
}

// A scene of the detail page for one tournament of the screenshot world.
Scene detailScene(const QString& name, QSize size, const QString& id,
                  std::function<void(devservice::Tournament&, const QDateTime&)> shape,
                  std::function<void(devservice::DevService&)> after) {
    const auto signInForm = [](VelmarisaAppState& s, QQuickWindow& window) {
        return gateIs(s, VelmarisaAppState::Gate::Compatible) && flowShows(window, AuthFlow::Page::Form);
    };
    // The lambdas capture by copy because the scene outlives this call's parameters. The extra
    // step comes after the tournament is added, since it may look the tournament up by id.
    return {name,
            size,
            {},
            [id, shape, after](devservice::DevService& s) {
                addTournament(s, id, shape);
                if (after)
                    after(s);
            },
            signInForm,
            [id](VelmarisaAppState& state, QQuickWindow& window) {
                openTournamentPage(window, state, QStringLiteral("tournamentDetail"), {{"tournamentId", id}},
                                   "tournamentDetail");
            }};
}

// The tournament must already be in the service, because the result of the lookup is used
// directly. The id is appended without looking for an earlier entry.
void enrolDemo(devservice::DevService& service, const QString& id) {
    const devservice::Account* player =
        service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
    if (player)
        service.tournaments().byId(id)->playerIds.append(player->id);
}

bool signInFormShown(VelmarisaAppState& state, QQuickWindow& window) {
    return gateIs(state, VelmarisaAppState::Gate::Compatible) && flowShows(window, AuthFlow::Page::Form);
}

} // namespace velmarisa::screenshots
