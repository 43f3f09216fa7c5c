/*
 * Converts a news answer into card rows and exposes their fields to the list model by role. Each
 * role needs an entry in both roleNames() and value().
 */
#include "news_rows.h"

#include "json/readers.h"

namespace velmarisa {

namespace {
constexpr int kShownNews = 2;
} // namespace

QHash<int, QByteArray> NewsRow::roleNames() {
    return {{SlugRole, "slug"}, {TitleRole, "title"}, {ExcerptRole, "excerpt"}};
}

QVariant NewsRow::value(int role) const {
    switch (role) {
    case SlugRole:
        return slug;
    case TitleRole:
        return title;
    case ExcerptRole:
        return excerpt;
    default:
        return {};
    }
}

QList<NewsRow> newsRowsOf(const QJsonObject& news) {
    QList<NewsRow> rows;
    for (const QJsonObject& item : json::maps(news.value(QLatin1String("items")))) {
        // Tested before appending, so a third item ends the loop and shorter answers give fewer
        // rows.
        if (rows.size() == kShownNews)
            break;
        // The values fill the struct by position and must follow its field order: slug, title,
        // excerpt.
        rows.append({json::textOrEmpty(item.value(QLatin1String("slug"))),
                     json::textOrEmpty(item.value(QLatin1String("title"))),
                     json::textOrEmpty(item.value(QLatin1String("excerpt")))});
    }
    return rows;
}

} // namespace velmarisa
