// The news page: the date in words, the texts with their fallbacks, and what sharing hands over.
#include "features/home/k4_news_detail.h"
#include "recording_share_sheet.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Text that is not a JSON object gives an empty map, which the page treats like a record with no
// fields.
QVariantMap record(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

} // namespace

class TestNewsDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test function, so the zone is set before a date is
    // converted.
    void initTestCase() {
        // The date is shown in local time; Moscow's keeps the expected days fixed.
        qputenv("TZ", "Europe/Moscow");
    }

    void dateInWords_data() {
        // The column holds a QJsonValue rather than a string so that rows can pass a number or an
        // absent value as the record would.
        QTest::addColumn<QJsonValue>("publishedAt");
        QTest::addColumn<QString>("text");
        QTest::newRow("noon UTC") << QJsonValue("2024-05-09T12:00:00Z") << "9 мая 2024";
        // Moscow is three hours ahead of UTC, so 22:30 on 31 December becomes 01:30 on 1 January
        // and the year changes too.
        QTest::newRow("late evening UTC is the next day here")
            << QJsonValue("2024-12-31T22:30:00Z") << "1 января 2025";
        // 23:30 at five hours behind UTC is 04:30 UTC on 1 March, or 07:30 in Moscow. February
        // 2023 has 28 days, so the month changes.
        QTest::newRow("an offset of its own") << QJsonValue("2023-02-28T23:30:00-05:00") << "1 марта 2023";
        QTest::newRow("a date alone") << QJsonValue("2022-11-05") << "5 ноября 2022";
        QTest::newRow("not a date") << QJsonValue("вчера") << QString();
        // An impossible day gives no text; it is not carried over into March.
        QTest::newRow("a day that does not exist") << QJsonValue("2023-02-30T10:00:00Z") << QString();
        // The number is read through its digits, 2024 05 09. The 17 in the next row has too few
        // digits for a date and gives nothing.
        QTest::newRow("the basic form, even as a number") << QJsonValue(20240509) << "9 мая 2024";
        QTest::newRow("a number") << QJsonValue(17) << QString();
        QTest::newRow("empty") << QJsonValue("") << QString();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void dateInWords() {
        QFETCH(QJsonValue, publishedAt);
        QTEST(newsDateText(publishedAt), "text");
    }

    void textsAndTheirFallbacks_data() {
        QTest::addColumn<QByteArray>("news");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("excerpt");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shared");
        QTest::newRow("complete")
            << QByteArray(R"({"title":"Зимний кубок","excerpt":"Пять туров","body":"Текст\n\nещё"})")
            << "Зимний кубок"
            << "Пять туров"
            << "Текст\n\nещё"
            << "Зимний кубок\n\nПять туров";
        // A missing title has two fallbacks: "Новость" on the page, and the application's name in
        // the shared text.
        QTest::newRow("no title") << QByteArray(R"({"excerpt":"Пять туров"})") << "Новость"
                                  << "Пять туров"
                                  << ""
                                  << "Велмариса\n\nПять туров";
        // The blank line after the heading stays in the shared text even when there is no excerpt
        // to follow it.
        QTest::newRow("nothing at all") << QByteArray("{}") << "Новость"
                                        << ""
                                        << ""
                                        << "Велмариса\n\n";
        // A number is shown as its digits, while null counts as absent and gives an empty text.
        QTest::newRow("numbers and nulls")
            << QByteArray(R"({"title":2025,"excerpt":null,"body":null})") << "2025"
            << ""
            << ""
            << "2025\n\n";
    }
    void textsAndTheirFallbacks() {
        QFETCH(QByteArray, news);
        K4NewsDetail detail;
        auto sheet = std::make_shared<RecordingShareSheet>(ShareSheet::Outcome::shown);
        detail.setShareSheet(sheet);
        detail.setNews(record(news));
        QTEST(detail.title(), "title");
        QTEST(detail.excerpt(), "excerpt");
        QTEST(detail.body(), "body");
        detail.share();
        QCOMPARE(sheet->shared.size(), 1);
        QTEST(sheet->shared.first(), "shared");
        // The system's sheet says enough by itself.
        QVERIFY(detail.notice().isEmpty());
    }

    void copiedTextIsAnnouncedForAWhile() {
        K4NewsDetail detail;
        auto sheet = std::make_shared<RecordingShareSheet>(ShareSheet::Outcome::copied);
        detail.setShareSheet(sheet);
        // Short, so the notice can be seen to disappear without a long wait.
        detail.setNoticeMs(50);
        detail.setNews(record(
            R"({"title":"Итоги сезона","excerpt":"Награды в профилях","publishedAt":"2024-05-09T12:00:00Z"})"));
        QCOMPARE(detail.dateText(), QStringLiteral("9 мая 2024"));
        QSignalSpy notices(&detail, &K4NewsDetail::noticeChanged);
        detail.share();
        QCOMPARE(sheet->shared, QStringList{"Итоги сезона\n\nНаграды в профилях"});
        // Checked without waiting, so the notice must be set by the time `share()` returns.
        QCOMPARE(detail.notice(), QStringLiteral("Текст скопирован"));
        QTRY_VERIFY(detail.notice().isEmpty());
        // One signal when the notice appears and one when it is cleared. The spy was made after
        // `setNews`, so nothing earlier is counted.
        QCOMPARE(notices.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestNewsDetail)
#include "test_news_detail.moc"
