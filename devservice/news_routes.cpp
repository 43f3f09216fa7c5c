/*
 * Serves a fixed news feed from memory and draws its pictures on request. The constructor turns
 * the seed table into dated items and registers the routes; the handlers then read those items, in
 * table order, without sorting. The list and the single item pass the client gate first, while a
 * picture needs no sign-in. A summary's imageUrl is built from the same path constant as the
 * picture route, so the two must change together.
 */
#include "news_routes.h"

#include "strict_query.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace devservice {

namespace {
constexpr int kDefaultLimit = 5;
constexpr int kMaxLimit = 20;
const QString kPicturePath = QStringLiteral("/v1/public/news/");

// One row of the feed before it has a date. daysAgo has to grow down the table, because the list
// takes its newest items simply from the front. The slug is both the key for lookups and a part of
// the URLs, so it must be unique and plain ASCII.
struct Seed {
    const char* slug;
    int daysAgo;
    const char* title;
    const char* excerpt;
    const char* body;
};

// Newest first.
const Seed kSeeds[] = {
    {"zimniy-kubok-2027", 1, "Зимний кубок Велмарисы: регистрация открыта",
     "Пять отборочных туров, финал в прямом эфире и призы для каждой лиги.",
     "Зимний кубок пройдёт с января по март. В каждом отборочном туре — двадцать вопросов и две минуты на "
     "подготовку. Лучшие тридцать два игрока каждой лиги выходят в финал, который мы покажем в прямом "
     "эфире.\n\n"
     "Записаться можно на странице турнира. Для участия заполните в профиле имя, город и дату рождения."},
    {"novye-voprosy-istoriya", 3, "Тысяча новых вопросов по истории",
     "Редакция добавила вопросы о древнем мире, Средневековье и истории науки.",
     "Вопросы прошли двойную проверку: каждый факт сверен по двум источникам. Новые вопросы уже появились в "
     "тренировке и войдут в турниры следующей недели."},
    {"semeinye-akkaunty", 6, "Семейные аккаунты: играйте вместе с детьми",
     "Родитель может привязать детский аккаунт и решать, в каких турнирах участвует ребёнок.",
     "В разделе «Семья» родитель видит результаты ребёнка, даёт разрешение на участие в турнирах и отдельно "
     "— "
     "на публикацию личного фото. Без разрешения ребёнок может выбрать готовый аватар."},
    {"reyting-sezona", 10, "Итоги осеннего сезона",
     "Рейтинг сезона зафиксирован, награды уже в профилях победителей.",
     "Спасибо всем, кто играл этой осенью! Сезонные награды начислены автоматически. Новый сезон начнётся с "
     "нулевого сезонного рейтинга, общий рейтинг сохраняется."},
    {"obnovlenie-1-1-7", 14, "Вышла версия 1.1.7",
     "Высокий контраст, уменьшение анимации и более быстрый вход в игру.",
     "В настройках появились режим высокого контраста и уменьшение анимации. Экран игры открывается быстрее, "
     "а после обрыва связи игра продолжается с того же вопроса."},
    {"school-league", 21, "Школьная лига приглашает команды", "Заявки от школ принимаются до конца месяца.",
     "Школьная лига — турниры для игроков от 12 до 15 лет. Учитель или родитель может подать заявку от "
     "команды школы, а игроки выступают каждый со своего аккаунта."},
};

// A small picture for each item, without text so that it needs no fonts: a gradient sky and a few
// shapes whose colour depends on the item.
QByteArray drawPicture(int index) {
    constexpr int kWidth = 480;
    constexpr int kHeight = 270;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Steps the hue by 57 degrees per item and wraps at 360: index 0 gives 200, index 1 gives 257,
    // and index 3 gives 371, which becomes 11. The six seeds therefore all get different hues, and
    // the same index always gives the same picture.
    const QColor base = QColor::fromHsv((index * 57 + 200) % 360, 150, 200);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, base.darker(220));
    sky.setColorAt(1.0, base);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    // Four translucent circles, alternately high and low, growing to the right: for index 0 they
    // run from centre (60, 80) with radius 40 to centre (420, 150) with radius 58. Each further
    // index shifts the whole row 9 pixels right, and whatever crosses the edge is clipped.
    for (int i = 0; i < 4; ++i)
        painter.drawEllipse(QPointF(60 + i * 120 + index * 9, 80 + (i % 2) * 70), 40 + i * 6, 40 + i * 6);
    painter.setBrush(base.lighter(160));
    painter.drawRoundedRect(QRectF(kWidth * 0.3, kHeight * 0.55, kWidth * 0.4, kHeight * 0.3), 18, 18);
    // Painting is finished before the image is encoded, so the PNG holds every shape.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Used by both the list and the single item, so their common fields cannot drift apart; the body
// is left out here and added by detail alone.
QJsonObject summaryOf(const NewsRoutes::Item& item) {
    return {{"slug", item.slug},
            {"title", item.title},
            {"excerpt", item.excerpt},
            {"publishedAt", item.publishedAt.toString(Qt::ISODateWithMs)},
            {"imageUrl", kPicturePath + item.slug + QStringLiteral(".png")}};
}
} // namespace

NewsRoutes::NewsRoutes(Router& router, ClientGate& gate, const DevClock& clock) : m_gate(gate) {
    // Every item is dated at 07:30 UTC, counted back from the clock's date: with a start on 15
    // December, daysAgo 1 gives 14 December. The dates are worked out once, so they do not move if
    // the clock passes midnight while the service runs.
    const QDateTime morning(clock.now().date(), QTime(7, 30), Qt::UTC);
    for (const Seed& seed : kSeeds)
        m_items.append({QString::fromLatin1(seed.slug), QString::fromUtf8(seed.title),
                        QString::fromUtf8(seed.excerpt), QString::fromUtf8(seed.body),
                        morning.addDays(-seed.daysAgo)});
    router.add("GET", QStringLiteral("/v1/player/news"), handlerOf(this, &NewsRoutes::list));
    router.add("GET", QStringLiteral("/v1/player/news/{}"), handlerOf(this, &NewsRoutes::detail));
    // The captured segment includes the ".png" ending, which picture takes off again.
    router.add("GET", kPicturePath + QStringLiteral("{}"), handlerOf(this, &NewsRoutes::picture));
}

Reply NewsRoutes::list(const Call& call) {
    Reply refusal;
    if (!m_gate.authenticate(call, refusal))
        return refusal;
    if (auto unknown = unknownQuery(call, {QStringLiteral("limit")}))
        return *unknown;
    // The default holds just when limit is not given; a malformed value is refused, not replaced
    // by it.
    int limit = kDefaultLimit;
    if (call.hasQuery(QStringLiteral("limit"))) {
        bool number = false;
        const QString text = call.query(QStringLiteral("limit"));
        limit = text.toInt(&number);
        // Digits only: toInt would take "+5" or " 5" as well.
        const bool digits =
            !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        // Refuses 0, 21, "+5" and numbers too large for an int, for which toInt reports failure.
        // Leading zeros pass, so "007" means 7.
        if (!number || !digits || limit < 1 || limit > kMaxLimit)
            return Reply::error(400, QStringLiteral("INVALID_LIMIT"),
                                QStringLiteral("limit — целое число от 1 до %1").arg(kMaxLimit));
    }
    QJsonArray items;
    // first() must not be asked for more items than there are, so limit 20 with six items is cut
    // to 6.
    for (const Item& item : m_items.first(std::min<qsizetype>(limit, m_items.size())))
        items.append(summaryOf(item));
    return Reply::json(200, {{"items", items}});
}

Reply NewsRoutes::detail(const Call& call) {
    Reply refusal;
    if (!m_gate.authenticate(call, refusal))
        return refusal;
    if (auto unknown = unknownQuery(call, {}))
        return *unknown;
    const QString slug = call.captures.value(0);
    for (const Item& item : m_items) {
        if (item.slug == slug) {
            QJsonObject record = summaryOf(item);
            record.insert(QStringLiteral("body"), item.body);
            return Reply::json(200, record);
        }
    }
    return Reply::error(404, QStringLiteral("NEWS_NOT_FOUND"), QStringLiteral("Новость не найдена"));
}

// Public like the avatars: the image loader asks without a token.
Reply NewsRoutes::picture(const Call& call) {
    QString name = call.captures.value(0);
    // The comparison is case-sensitive, so a name ending in ".PNG" gets a 404.
    if (!name.endsWith(QLatin1String(".png")))
        return Reply::error(404, QStringLiteral("NOT_FOUND"));
    name.chop(4);
    // Counts by index because drawPicture derives colour and position from it. A picture is drawn
    // only after the name has matched an item, so unknown names cannot make the cache grow.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].slug != name)
            continue;
        auto cached = m_pictures.find(name);
        if (cached == m_pictures.end())
            cached = m_pictures.insert(name, drawPicture(int(i)));
        return Reply{200, {{"content-type", "image/png"}}, *cached};
    }
    return Reply::error(404, QStringLiteral("NEWS_NOT_FOUND"), QStringLiteral("Новость не найдена"));
}

} // namespace devservice
