// The results and ratings: the results list with its filters, a result's detail, the rating section, the
// seasons and the award collection with an award up close, all from the local service's demo world.
#include "scene.h"

#include "features/ratings/history_detail.h"
#include "features/ratings/k4_achievements.h"
#include "features/ratings/k4_rating.h"
#include "features/ratings/k4_season_catalog.h"
#include "features/ratings/rating_hub.h"

#include <QQuickItem>

#include <utility>

namespace velmarisa::screenshots {
namespace {

// Signs in and shows one of the shell's sections once the shell is there.
void showSection(VelmarisaAppState& state, QQuickWindow& window, int section) {
    // Signing in comes first because the sections belong to the shell, which is then looked for in
    // the window.
    signInDemo(state, window);
    ProductShell* shell = nullptr;
    // The assignment inside the condition is intended: the lambda captures the pointer by
    // reference, so the shell found by the last poll is still at hand after the wait.
    waitFor([&] { return (shell = findInWindow<ProductShell>(window)) != nullptr; });
    if (shell)
        shell->setSection(section);
}

// Opens the hub and returns the pointer from the last poll. It is null if the hub was not found,
// so callers test it before use.
RatingHub* openHub(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("ratingHub"), {});
    RatingHub* hub = nullptr;
    waitFor([&] {
        hub = findInWindow<RatingHub>(window, QStringLiteral("ratingHub"));
        return hub && hub->state() == RatingHub::State::Ready;
    });
    return hub;
}

void openNewestResult(VelmarisaAppState& state, QQuickWindow& window) {
    RatingHub* hub = openHub(state, window);
    // With no hub or an empty history there is no row to open, and the scene stays where it is.
    if (!hub || hub->history()->rowCount() == 0)
        return;
    // The detail is addressed by the revision id of row 0 of the hub's history. The session
    // travels along as a parameter, as the screen is opened through the navigator and not through
    // openRoute.
    state.navigator()->open(QStringLiteral("historyDetail"),
                            {{"session", QVariant::fromValue(state.session())},
                             {"resultRevisionId", hub->history()->rows().at(0).resultRevisionId}});
    // Being present is not enough: the detail object can exist before its data, so loaded() is
    // checked as well.
    waitFor([&] {
        auto* detail = findInWindow<HistoryDetail>(window, QStringLiteral("historyDetail"));
        return detail && detail->loaded();
    });
}

// Two waits follow each other: showSection waits for the shell, and this one for the section's own
// model to reach Ready after the switch.
void showRating(VelmarisaAppState& state, QQuickWindow& window) {
    showSection(state, window, ProductShell::rating);
    waitFor([&] {
        auto* rating = findInWindow<K4Rating>(window, QStringLiteral("ratingSection"));
        return rating && rating->state() == K4Rating::State::Ready;
    });
}

// Works as showRating does, with the awards section and its model.
void showAwards(VelmarisaAppState& state, QQuickWindow& window) {
    showSection(state, window, ProductShell::awards);
    waitFor([&] {
        auto* awards = findInWindow<K4Achievements>(window, QStringLiteral("achievements"));
        return awards && awards->state() == K4Achievements::State::Ready;
    });
}

// The seasons with the first active one's table.
void showSeasonTable(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("seasonCatalog"), {});
    K4SeasonCatalog* catalog = nullptr;
    waitFor([&] {
        catalog = findInWindow<K4SeasonCatalog>(window, QStringLiteral("seasonCatalog"));
        return catalog && catalog->state() == K4SeasonCatalog::State::Ready;
    });
    // Without an active season there is no table to select, so the catalog is left as it opened.
    if (!catalog || catalog->activeSeasons()->rowCount() == 0)
        return;
    catalog->select(catalog->activeSeasons()->rows().at(0).id);
    // The table has a state of its own, apart from the catalog's: the catalog is already Ready
    // before select() is called and says nothing about the table.
    waitFor([&] { return catalog->tableState() == K4SeasonCatalog::TableState::TableReady; });
    auto* content = findInWindow<QQuickItem>(window, QStringLiteral("seasonCatalogContent"));
    if (!content)
        return;
    // The table's rows are laid out in the frames after it is ready: scroll once the content stops growing.
    qreal height = -1;
    // std::exchange stores the new height and returns the previous one, so the wait ends when two
    // polls in a row agree. With heights 900, 1400, 1400 the comparisons are -1 with 900, 900 with
    // 1400, then 1400 with 1400, which ends it. Starting from -1 keeps a height of zero or more
    // from matching on the first poll.
    waitFor([&] {
        const qreal now = content->property("contentHeight").toReal();
        return std::exchange(height, now) == now;
    });
    // Puts the end of the content at the bottom edge of the view: a content height of 1400 in a
    // view 700 high gives an offset of 700.
    content->setProperty("contentY", height - content->height());
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto nothing = [](devservice::DevService&) {};
    QList<Scene> list;
    // Five scenes for each window size. The three added after the loop are taken on the wide
    // window alone and carry no suffix.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"rating-hub" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) { openHub(s, w); }});
        list.append({"history-detail" + suffix, size, {}, nothing, signInFormShown, openNewestResult});
        list.append({"rating-section" + suffix, size, {}, nothing, signInFormShown, showRating});
        list.append({"season-catalog" + suffix, size, {}, nothing, signInFormShown, showSeasonTable});
        list.append({"awards" + suffix, size, {}, nothing, signInFormShown, showAwards});
    }
    list.append(
        {"rating-hub-filters", wide, {}, nothing, signInFormShown, [](VelmarisaAppState& s, QQuickWindow& w) {
             // The button is looked up after openHub has waited for the hub, and a missing hub or
             // button leaves the scene without the press.
             if (openHub(s, w))
                 if (auto* button = findInWindow<QQuickItem>(w, QStringLiteral("filterButton")))
                     QMetaObject::invokeMethod(button, "clicked");
         }});
    list.append({"history-detail-review",
                 wide,
                 {},
                 nothing,
                 signInFormShown,
                 [](VelmarisaAppState& s, QQuickWindow& w) {
                     openNewestResult(s, w);
                     // A fixed offset, unlike the season table, which scrolls to its end: the view
                     // moves 700 down from the top of the detail.
                     if (auto* content = findInWindow<QQuickItem>(w, QStringLiteral("historyDetailContent")))
                         content->setProperty("contentY", 700);
                 }});
    list.append(
        {"awards-sheet", wide, {}, nothing, signInFormShown, [](VelmarisaAppState& s, QQuickWindow& w) {
             showAwards(s, w);
             spin(300);
             // The current card is read through the collection's "currentItem" property. The
             // conversion yields null when that holds no item, so the inner check covers a
             // collection without a current card. Its "opened" signal is then invoked by name.
             if (auto* collection = findInWindow<QQuickItem>(w, QStringLiteral("awardsCollection")))
                 if (auto* card = collection->property("currentItem").value<QQuickItem*>())
                     QMetaObject::invokeMethod(card, "opened");
         }});
    return list;
}

// Hands over the function itself, not a finished list.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
