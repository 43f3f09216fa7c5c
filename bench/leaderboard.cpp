// The ranking of 10,000 players: an answer of the leaderboard turned into the table's list model, against
// one bare JSON parse of the same answer; then the table scrolled from top to bottom in an offscreen window,
// with the work of every frame (layout, new rows, scene graph sync and drawing) timed and the worst frame
// reported.
#include "features/ratings/ranking_rows.h"
#include "median_time.h"
#include "network/api_client.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "velmarisa_modules.h"

using namespace velmarisa;

namespace {

volatile qint64 g_sink = 0;

QByteArray generatedLeaderboard(int count) {
    const QStringList names{"Алина", "Марк", "Ирина", "Лев", "Ольга", "Тимур", "Вера", "Глеб"};
    const QStringList surnames{"Соколова", "Орлов", "Белова", "Ким", "Носова", "Юсупов"};
    const QStringList cities{"Казань", "Самара", "Омск", "Пермь", "Тверь", ""};
    QRandomGenerator random(20261215);
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject item{{"place", i + 1},
                         {"displayName", names[random.bounded(names.size())] + ' ' +
                                             surnames[random.bounded(surnames.size())]},
                         {"avatarKey", QStringLiteral("avatar-neon-bird")},
                         {"accountId", QStringLiteral("acc-%1").arg(i)},
                         {"total", 30000 - i * 3},
                         {"tournamentsPlayed", random.bounded(1, 400)}};
        if (const QString city = cities[random.bounded(cities.size())]; !city.isEmpty())
            item.insert("city", city);
        items.append(item);
    }
    const QJsonObject me{{"place", 5000}, {"total", 15000}, {"accountId", QStringLiteral("acc-4999")}};
    return QJsonDocument(QJsonObject{{"items", items}, {"me", me}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int count = 10'000;
    const QByteArray body = generatedLeaderboard(count);

    const double parse =
        medianMs(21, [&] { g_sink = g_sink + QJsonDocument::fromJson(body).object().size(); });
    RankingRows rows;
    bool flip = false;
    const double toModel = medianMs(21, [&] {
        // A fresh answer each round: the model changes in place from the previous table.
        QJsonObject answer = ApiClient::decodeObject(body);
        if ((flip = !flip))
            answer.insert(QStringLiteral("me"), QJsonObject{{"accountId", QStringLiteral("acc-1")}});
        rows.update(rankingRowsOf(answer));
        g_sink = g_sink + rows.rowCount();
    });
    std::printf("leaderboard answer of %d rows: bare JSON parse %.2f ms, into the ranking model %.2f ms, "
                "ratio %.2f (target <= 2)\n",
                count, parse, toModel, toModel / parse);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
    QQmlComponent component(&engine);
    component.setData(QByteArray(kVelmarisaImports) + R"(
        ArenaRanking {
            width: 1000; height: 720
            hasOwnEntry: true; ownPlace: "5000"; ownTotal: "15000"
        })",
                      QUrl());
    QQuickWindow window;
    window.resize(1000, 720);
    QVariantMap initial{{QStringLiteral("rows"), QVariant::fromValue(static_cast<QObject*>(&rows))}};
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initial));
    auto* list = qobject_cast<QQuickItem*>(object.get());
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    list->setParentItem(window.contentItem());
    window.show();

    QElapsedTimer frame;
    std::vector<double> frames;
    QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window, [&] { frame.start(); }, Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::afterRendering, &window,
        [&] { frames.push_back(double(frame.nsecsElapsed()) / 1e6); }, Qt::DirectConnection);
    // Let the first frames (the whole scene built) pass before timing the scroll.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    frames.clear();
    // Twenty stretches across the table, each scrolled briskly for fifteen frames (about two rows a frame);
    // the jump to each stretch is not timed.
    const qreal step = 120;
    const qreal end = list->property("contentHeight").toReal() - list->height();
    std::vector<double> timed;
    auto nextFrame = [&] {
        window.update();
        QElapsedTimer wait;
        wait.start();
        const size_t before = frames.size();
        while (frames.size() == before && wait.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    for (int stretch = 0; stretch < 20; ++stretch) {
        qreal y = end * stretch / 20;
        list->setProperty("contentY", y);
        nextFrame();
        frames.clear();
        for (int i = 0; i < 15; ++i) {
            y += step;
            list->setProperty("contentY", y);
            nextFrame();
        }
        timed.insert(timed.end(), frames.begin(), frames.end());
    }
    frames = timed;
    std::sort(frames.begin(), frames.end());
    std::printf("scrolling %d rows, %zu frames: median %.2f ms, worst %.2f ms (target: every frame < 4 ms)\n",
                count, frames.size(), frames.empty() ? 0 : frames[frames.size() / 2],
                frames.empty() ? 0 : frames.back());
    return 0;
}
