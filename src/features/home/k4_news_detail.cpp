/*
 * Formats one news record for its page and for sharing. The record is stored as JSON and the
 * getters derive their texts from it on each read, so setNews only has to replace it and emit one
 * signal. Sharing goes through a replaceable share sheet and raises a timed notice just for the
 * clipboard outcome.
 */
#include "k4_news_detail.h"

#include "time/iso_date_time.h"
#include "json/readers.h"

namespace velmarisa {

namespace {

// Expects 1 to 12, as QDate::month() gives for a valid date: 5 reads index 4, "мая". The array is
// static, so the returned reference stays valid.
const QString& monthInGenitive(int month) {
    static const QString months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                     "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    return months[month - 1];
}

} // namespace

QString newsDateText(const QJsonValue& publishedAt) {
    const auto parsed = parseIsoDateTime(json::textOrEmpty(publishedAt));
    if (!parsed)
        return {};
    // Conversion precedes taking the date because the day can shift: 22:30 UTC on 8 May is already
    // 9 May at UTC+3.
    const QDate day = parsed->toLocalTime().date();
    return QString::number(day.day()) + QLatin1Char(' ') + monthInGenitive(day.month()) + QLatin1Char(' ') +
           QString::number(day.year());
}

QString newsShareText(const QJsonObject& news) {
    const QJsonValue title = news.value(QLatin1String("title"));
    // Only a missing or null title gets the substitute; an empty string is kept as it is.
    const bool titled = !title.isUndefined() && !title.isNull();
    return (titled ? json::textForm(title) : QStringLiteral("Велмариса")) + QStringLiteral("\n\n") +
           json::textOrEmpty(news.value(QLatin1String("excerpt")));
}

K4NewsDetail::K4NewsDetail(QObject* parent) : QObject(parent), m_shareSheet(ShareSheet::platform()) {
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        m_notice.clear();
        Q_EMIT noticeChanged();
    });
}

void K4NewsDetail::setNews(const QVariantMap& news) {
    m_news = QJsonObject::fromVariantMap(news);
    Q_EMIT changed();
}

QString K4NewsDetail::title() const {
    const QJsonValue title = m_news.value(QLatin1String("title"));
    return title.isUndefined() || title.isNull() ? QStringLiteral("Новость") : json::textForm(title);
}

QString K4NewsDetail::dateText() const {
    return newsDateText(m_news.value(QLatin1String("publishedAt")));
}

QString K4NewsDetail::excerpt() const {
    return json::textOrEmpty(m_news.value(QLatin1String("excerpt")));
}

QString K4NewsDetail::body() const {
    return json::textOrEmpty(m_news.value(QLatin1String("body")));
}

void K4NewsDetail::share() {
    // setShareSheet accepts a null pointer, and sharing then does nothing.
    if (!m_shareSheet)
        return;
    if (m_shareSheet->share(newsShareText(m_news)) != ShareSheet::Outcome::copied)
        return;
    m_notice = QStringLiteral("Текст скопирован");
    // Copying again while the message is visible restarts its full interval.
    m_noticeTimer.start();
    Q_EMIT noticeChanged();
}

} // namespace velmarisa
