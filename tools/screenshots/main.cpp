// Renders the client's main screens to PNG files against the in-process local service.
// Usage: velmarisa_screenshots OUTPUT_DIR [SCENE...]
#include "app_fonts.h"
#include "async/detached.h"
#include "config/app_config.h"
#include "config/app_dependencies.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "features/auth/auth_flow.h"
#include "storage/memory_storage.h"
#include "velmarisa_app_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

#include "features/shell/product_shell.h"
#include "features/tournaments/k4_tournaments_state.h"

#include <cstdio>
#include <functional>

using namespace velmarisa;

namespace {

// The service of the scene being rendered, for scenes that read what it mailed or change it mid-scene.
devservice::DevService* g_service = nullptr;

// Secure storage that is not available, as on a desktop without a keyring.
class UnavailableStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw StorageError(QStringLiteral("no keyring"));
    }
    QCoro::Task<> write(QString, QString) override { throw StorageError(QStringLiteral("no keyring")); }
    QCoro::Task<> deleteAll() override { throw StorageError(QStringLiteral("no keyring")); }
};

struct Scene {
    QString name;
    QSize size;
    // Empty: the whole client (Main); otherwise this QML body is shown alone in a window on the backdrop.
    QByteArray component;
    std::function<void(devservice::DevService&)> arrange;
    // The scene is ready when this holds (checked between frames).
    std::function<bool(VelmarisaAppState&, QQuickWindow&)> ready;
    std::function<void(VelmarisaAppState&, QQuickWindow&)> act = nullptr;
};

void spin(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool render(const Scene& scene, const QString& directory) {
    devservice::DevService service;
    if (service.listen(0) == 0)
        return false;
    g_service = &service;
    auto clearService = qScopeGuard([] { g_service = nullptr; });
    scene.arrange(service);
    const AppConfig config(QUrl(service.baseUrl()),
                           QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(service.port())),
                           AppEnvironment::development);

    QQmlApplicationEngine engine;
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    auto* dependencies = new AppDependencies(config, &engine);
    std::shared_ptr<SecureStorage> storage = std::make_shared<MemoryStorage>();
    if (scene.name == QLatin1String("sign-in-offline"))
        storage = std::make_shared<UnavailableStorage>();
    auto* state = new VelmarisaAppState(config, storage, &engine);
    engine.setInitialProperties({{QStringLiteral("dependencies"), QVariant::fromValue(dependencies)},
                                 {QStringLiteral("appState"), QVariant::fromValue(state)}});
    if (scene.component.isEmpty())
        engine.loadData("import Velmarisa\nMain {}\n");
    else
        engine.loadData("import QtQuick\nimport Velmarisa\nWindow { required property var dependencies; "
                        "required property var appState; visible: true; color: \"#02091B\"\n" +
                        scene.component + "\n}\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return false;
    window->resize(scene.size);
    QElapsedTimer timer;
    timer.start();
    while (!scene.ready(*state, *window)) {
        if (timer.elapsed() > 10000) {
            std::fprintf(stderr, "%s: never became ready\n", qPrintable(scene.name));
            return false;
        }
        spin(20);
    }
    if (scene.act)
        scene.act(*state, *window);
    spin(1300); // images decode and the landing and reveal animations settle
    const QString path = QDir(directory).filePath(scene.name + QStringLiteral(".png"));
    if (!window->grabWindow().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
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
    while (!condition() && timer.elapsed() < 5000)
        spin(20);
}

void submit(QQuickWindow& window, const QString& email, const QString& password) {
    AuthFlow* flow = signInFlow(window);
    flow->setEmail(email);
    flow->setPassword(password);
    flow->submit();
}

void signInDemo(VelmarisaAppState&, QQuickWindow& window) {
    submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail),
           QString::fromLatin1(devservice::demo::kPassword));
    waitFor([&] { return flowShows(window, AuthFlow::Page::signedIn); });
}

// An object of the visual tree (items and their non-visual children), whatever its QObject parent.
template <typename T> T* findInTree(QQuickItem* item, const QString& name = {}) {
    if (!item)
        return nullptr;
    if (auto* self = qobject_cast<T*>(item); self && (name.isEmpty() || item->objectName() == name))
        return self;
    for (QObject* child : item->children()) {
        auto* found = qobject_cast<T*>(child);
        if (found && (name.isEmpty() || child->objectName() == name))
            return found;
    }
    for (QQuickItem* child : item->childItems()) {
        if (T* found = findInTree<T>(child, name))
            return found;
    }
    return nullptr;
}

template <typename T> T* findInWindow(QQuickWindow& window, const QString& name = {}) {
    if (T* found = window.findChild<T*>(name))
        return found;
    if (T* found = findInTree<T>(window.contentItem(), name))
        return found;
    return nullptr;
}

// Signs the demo account in and shows the tournaments section once its first load has ended.
K4TournamentsState* openCatalogue(VelmarisaAppState& state, QQuickWindow& window) {
    signInDemo(state, window);
    waitFor([&] { return findInWindow<K4TournamentsState>(window, QStringLiteral("catalogueModel")) != nullptr; });
    auto* catalogue = findInWindow<K4TournamentsState>(window, QStringLiteral("catalogueModel"));
    auto* shell = findInWindow<ProductShell>(window);
    if (!catalogue || !shell) {
        std::fprintf(stderr, "the catalogue is not on screen\n");
        return nullptr;
    }
    shell->setSection(ProductShell::tournaments);
    waitFor([&] { return catalogue->body() != K4TournamentsState::Body::Loading && !catalogue->refreshing(); });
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
    shape(tournament, now);
    service.tournaments().add(std::move(tournament));
}

// Signs the demo player in, then opens a tournament page on the root navigator.
void openTournamentPage(QQuickWindow& window, VelmarisaAppState& state, const QByteArray& page,
                        const QVariantMap& properties, const char* modelName) {
    signInDemo(state, window);
    auto* navigator = window.findChild<QQuickItem*>(QStringLiteral("rootNavigator"));
    auto* component = new QQmlComponent(qmlEngine(navigator), navigator);
    component->setData("import Velmarisa\n" + page + " {}\n",
                       QUrl(QStringLiteral("qrc:/screenshots/Page.qml")));
    QVariantMap all = properties;
    all.insert(QStringLiteral("controller"), QVariant::fromValue<QObject*>(state.controller()));
    QMetaObject::invokeMethod(navigator, "open", Q_ARG(QVariant, QVariant::fromValue(component)),
                              Q_ARG(QVariant, all), Q_ARG(QVariant, QString::fromLatin1(page)));
    // The pointer rests away from the page, so that no tooltip of the title bar shows.
    const QPointF corner(window.width() - 1, window.height() - 1);
    QMouseEvent away(QEvent::MouseMove, corner, window.mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &away);
    waitFor([&] {
        QObject* model = window.findChild<QObject*>(QString::fromLatin1(modelName));
        if (!model)
            return false;
        return modelName == QByteArrayView("lobby") ? model->property("ready").toBool()
                                                    : model->property("loadState").toInt() == 2;
    });
}

// A scene of the detail page for one tournament of the screenshot world.
Scene detailScene(const QString& name, QSize size, const QString& id,
                  std::function<void(devservice::Tournament&, const QDateTime&)> shape,
                  std::function<void(devservice::DevService&)> after = {}) {
    const auto signInForm = [](VelmarisaAppState& s, QQuickWindow& window) {
        return gateIs(s, VelmarisaAppState::Gate::Compatible) && flowShows(window, AuthFlow::Page::form);
    };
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
                openTournamentPage(window, state, "TournamentDetailPage", {{"tournamentId", id}},
                                   "tournamentDetail");
            }};
}

void enrolDemo(devservice::DevService& service, const QString& id) {
    const devservice::Account* player =
        service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
    if (player)
        service.tournaments().byId(id)->playerIds.append(player->id);
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(820, 820);
    const auto signInForm = [](VelmarisaAppState& s, QQuickWindow& window) {
        return gateIs(s, VelmarisaAppState::Gate::Compatible) && flowShows(window, AuthFlow::Page::form);
    };
    const auto always = [](VelmarisaAppState&, QQuickWindow&) { return true; };
    return {
        {"launch",
         wide,
         {},
         [](devservice::DevService& s) { s.delayNext("GET", "/compatibility", 60000); },
         [](VelmarisaAppState& s, QQuickWindow&) { return gateIs(s, VelmarisaAppState::Gate::Checking); }},
        {"compatibility-failed",
         wide,
         {},
         [](devservice::DevService& s) { s.setCompatibilityMode(devservice::CompatibilityMode::failing); },
         [](VelmarisaAppState& s, QQuickWindow&) { return gateIs(s, VelmarisaAppState::Gate::CheckFailed); }},
        {"upgrade-required",
         wide,
         {},
         [](devservice::DevService& s) {
             s.setCompatibilityMode(devservice::CompatibilityMode::upgradeRequired);
         },
         [](VelmarisaAppState& s, QQuickWindow&) {
             return gateIs(s, VelmarisaAppState::Gate::UpgradeRequired);
         }},
        {"shell-wide", wide, {}, [](devservice::DevService&) {}, signInForm, signInDemo},
        {"shell-narrow", narrow, {}, [](devservice::DevService&) {}, signInForm, signInDemo},
        {"sign-in-login", wide, {}, [](devservice::DevService&) {}, signInForm},
        {"sign-in-login-high-contrast",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow&) { state.preferences()->setSystemHighContrast(true); }},
        {"sign-in-login-narrow", QSize(420, 820), {}, [](devservice::DevService&) {}, signInForm},
        {"sign-in-wrong-password",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail),
                    QStringLiteral("Not-The-Password-1"));
             waitFor([&] { return !signInFlow(window)->error().isEmpty(); });
         }},
        {"sign-in-registration",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) { signInFlow(window)->toggleRegistration(); }},
        {"sign-in-recovery",
         narrow,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) { signInFlow(window)->toggleRecovery(); }},
        {"sign-in-verification",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             signInFlow(window)->toggleRegistration();
             submit(window, QStringLiteral("new.player@velmarisa.example"),
                    QString::fromLatin1(devservice::demo::kPassword));
             waitFor([&] { return flowShows(window, AuthFlow::Page::verification); });
         }},
        {"sign-in-code-rejected",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             AuthFlow* flow = signInFlow(window);
             flow->toggleRecovery();
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail), {});
             waitFor([&] { return flowShows(window, AuthFlow::Page::reset); });
             flow->setCode(QStringLiteral("000000"));
             flow->setNewPassword(QStringLiteral("Orvel-Flies-2027"));
             flow->savePassword();
             waitFor([&] { return flow->recoveryStage() == AuthFlow::RecoveryStage::invalidCode; });
         }},
        {"sign-in-suspended",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             submit(window, QString::fromLatin1(devservice::demo::kSuspendedEmail),
                    QString::fromLatin1(devservice::demo::kPassword));
             waitFor([&] { return flowShows(window, AuthFlow::Page::suspended); });
         }},
        {"sign-in-loading",
         wide,
         {},
         [](devservice::DevService& s) { s.delayNext("POST", "/v1/auth/login", 60000); },
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail),
                    QString::fromLatin1(devservice::demo::kPassword));
         }},
        {"sign-in-reset",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             signInFlow(window)->toggleRecovery();
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail), {});
             waitFor([&] { return flowShows(window, AuthFlow::Page::reset); });
         }},
        {"sign-in-recovery-success",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             AuthFlow* flow = signInFlow(window);
             flow->toggleRecovery();
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail), {});
             waitFor([&] { return flowShows(window, AuthFlow::Page::reset); });
             flow->setCode(
                 g_service->lastMailedCode(QString::fromLatin1(devservice::demo::kPlayerEmail)).value_or(""));
             flow->setNewPassword(QStringLiteral("Orvel-Flies-2027"));
             flow->savePassword();
             waitFor([&] { return flowShows(window, AuthFlow::Page::recoverySuccess); });
         }},
        {"sign-in-offline",
         wide,
         {},
         [](devservice::DevService&) {},
         [](VelmarisaAppState& s, QQuickWindow& window) {
             return gateIs(s, VelmarisaAppState::Gate::Compatible) &&
                    flowShows(window, AuthFlow::Page::offline);
         }},
        {"sign-in-expired",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             signInDemo(state, window);
             g_service->setAccountStatus(QString::fromLatin1(devservice::demo::kPlayerEmail),
                                         devservice::AccountStatus::disabled);
             detached(state.controller()->refresh());
             waitFor([&] { return flowShows(window, AuthFlow::Page::expired); });
         }},
        {"catalogue-upcoming", wide, {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 0); }},
        {"catalogue-upcoming-narrow", QSize(420, 820), {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 0); }},
        {"catalogue-mine", wide, {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 1); }},
        {"catalogue-finished", wide, {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 2); }},
        {"catalogue-empty", wide, {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) {
             if (K4TournamentsState* catalogue = openCatalogue(s, w))
                 catalogue->setSearchText(QStringLiteral("Нет такого турнира"));
         }},
        {"catalogue-error", wide, {},
         [](devservice::DevService& s) {
             s.respondNext("GET", "/v1/player/tournaments", devservice::Reply::error(503, "MAINTENANCE", "down"), 50);
         },
         signInForm, [](VelmarisaAppState& s, QQuickWindow& w) { openCatalogue(s, w); }},
        {"catalogue-filters", wide, {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) {
             if (K4TournamentsState* catalogue = openCatalogue(s, w)) {
                 catalogue->setFilters(QStringLiteral("week"), QStringLiteral("all"), QStringLiteral("команд"),
                                       true, 10, 60);
                 catalogue->openFilters();
                 waitFor([&] {
                     auto* sheet = findInWindow<QObject>(w, QStringLiteral("filterSheet"));
                     return sheet && sheet->property("opened").toBool();
                 });
             }
         }},
        {"catalogue-favourites", wide, {}, [](devservice::DevService&) {}, signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) {
             K4TournamentsState* catalogue = openCatalogue(s, w);
             if (!catalogue || catalogue->cards()->count() < 3)
                 return;
             for (int row : {0, 2}) {
                 const QString id = catalogue->cards()
                                        ->data(catalogue->cards()->index(row), TournamentCardList::TournamentIdRole)
                                        .toString();
                 catalogue->favorites()->toggle(id);
                 waitFor([&] { return catalogue->favorites()->contains(id); });
             }
             if (auto* button = findInWindow<QObject>(w, QStringLiteral("favoritesButton")))
                 QMetaObject::invokeMethod(button, "clicked");
             waitFor([&] {
                 auto* list = findInWindow<QObject>(w, QStringLiteral("favoritesList"));
                 return list && list->property("count").toInt() > 0;
             });
         }},
        {"loading-scene", wide, "K4Background { anchors.fill: parent; AuthLoadingScene { anchors.fill: parent } }", [](devservice::DevService&) {},
         always},
        {"loading-scene", wide,
         "K4Background { anchors.fill: parent; AuthLoadingScene { anchors.fill: parent } }",
         [](devservice::DevService&) {}, always},
        {"intro-mid-flight", wide,
         "K4Background { anchors.fill: parent; AuthIntro { anchors.fill: parent; t: 0.5 } }",
         [](devservice::DevService&) {}, always},
        detailScene("tournament-detail", wide, "trn-shot-open",
                    [](devservice::Tournament& t, const QDateTime&) { t.spectatorsAllowed = true; }),
        detailScene("tournament-detail-compact", QSize(720, 820), "trn-shot-open",
                    [](devservice::Tournament&, const QDateTime&) {}),
        detailScene(
            "tournament-detail-registered", wide, "trn-shot-registered",
            [](devservice::Tournament&, const QDateTime&) {},
            [](devservice::DevService& s) { enrolDemo(s, "trn-shot-registered"); }),
        detailScene("tournament-detail-subscription", wide, "trn-shot-subscription",
                    [](devservice::Tournament& t, const QDateTime&) { t.subscriptionRequired = true; }),
        detailScene(
            "tournament-detail-identity", wide, "trn-shot-identity",
            [](devservice::Tournament& t, const QDateTime&) { t.identityConfirmationRequired = true; }),
        detailScene("tournament-detail-closed", wide, "trn-shot-closed",
                    [](devservice::Tournament& t, const QDateTime& now) {
                        t.capacity = 7;
                        t.registrationClosesAt = now.addSecs(600);
                    }),
        detailScene("tournament-detail-finished", wide, "trn-shot-finished",
                    [](devservice::Tournament& t, const QDateTime& now) {
                        t.startAt = now.addSecs(-3 * 3600);
                        t.registrationOpensAt = t.startAt.addDays(-1);
                        t.registrationClosesAt = t.startAt.addSecs(-60);
                    }),
        detailScene(
            "tournament-detail-game", wide, "trn-shot-game", [](devservice::Tournament&, const QDateTime&) {},
            [](devservice::DevService& s) {
                enrolDemo(s, "trn-shot-game");
                s.openTournamentGame("trn-shot-game");
            }),
        {"tournament-rules",
         wide,
         {},
         [](devservice::DevService& s) {
             addTournament(s, "trn-shot-rules", [](devservice::Tournament&, const QDateTime&) {});
         },
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openTournamentPage(window, state, "TournamentDetailPage", {{"tournamentId", "trn-shot-rules"}},
                                "tournamentDetail");
             auto* rules = window.findChild<QQuickItem*>(QStringLiteral("rulesButton"));
             QMetaObject::invokeMethod(rules, "clicked");
             waitFor([&] { return window.findChild<QQuickItem*>(QStringLiteral("tournamentRulesPage")); });
         }},
        {"tournament-lobby",
         wide,
         {},
         [](devservice::DevService& s) {
             addTournament(s, "trn-shot-lobby", [](devservice::Tournament& t, const QDateTime& now) {
                 t.startAt = now.addSecs(7 * 60 + 42);
             });
             enrolDemo(s, "trn-shot-lobby");
         },
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openTournamentPage(window, state, "TournamentLobbyPage", {{"tournamentId", "trn-shot-lobby"}},
                                "lobby");
         }},
        {"tournament-lobby-short",
         QSize(1000, 640),
         {},
         [](devservice::DevService& s) {
             addTournament(s, "trn-shot-lobby", [](devservice::Tournament& t, const QDateTime& now) {
                 t.startAt = now.addSecs(31 * 3600 + 5 * 60);
             });
             enrolDemo(s, "trn-shot-lobby");
         },
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openTournamentPage(window, state, "TournamentLobbyPage", {{"tournamentId", "trn-shot-lobby"}},
                                "lobby");
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    loadApplicationFonts();
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmarisa_screenshots OUTPUT_DIR [SCENE...]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(directory);
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));

    int failures = 0;
    for (const Scene& scene : scenes()) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name))
            continue;
        if (!render(scene, directory))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
