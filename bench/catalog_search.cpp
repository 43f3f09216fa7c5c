// What a keystroke in the catalogue's search costs over 10,000 tournaments with filters on: the listing
// over records prepared once per load, against a bare pass that only reads each record's title (from the
// JSON records, and from the prepared ones), and against filtering the raw records without preparing them.
#include "features/tournaments/catalog_listing.h"
#include "median_time.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmarisa;

namespace {

// Each timed pass adds its result here; volatile accesses must really happen, so the optimiser
// cannot drop the measured work as unused.
volatile qint64 g_sink = 0;

// The seed is fixed, so runs of one build draw the same sequence and only the start times move
// with `now`. Adding or removing a draw shifts every value after it and makes timings hard to
// compare with earlier runs.
QJsonObject generatedCatalogue(int count, const QDateTime& now) {
    const QStringList first{"Кубок",   "Вечерний", "Быстрый", "Турнир",
                            "Марафон", "Битва",    "Квиз",    "Олимпиада"};
    const QStringList second{"Волги",     "знатоков",      "эрудитов", "городов",
                             "чемпионов", "выходного дня", "Казани"};
    const QStringList statuses{"REGISTRATION_OPEN", "LOBBY_OPEN", "RUNNING",
                               "FINALIZING",        "FINISHED",   "CANCELLED"};
    const QStringList formats{"Индивидуальный", "Командный", ""};
    const QStringList leagues{"school", "youth", "student", "young_adult", "higher", "masters"};
    QRandomGenerator random(20250305);
    QJsonArray tournaments;
    for (int i = 0; i < count; ++i) {
        QJsonObject record{
            {"tournamentId", QStringLiteral("trn-%1").arg(i)},
            {"title", first[random.bounded(first.size())] + ' ' + second[random.bounded(second.size())] +
                          ' ' + QString::number(i)},
            {"status", statuses[random.bounded(statuses.size())]},
            {"startAt", now.addSecs(random.bounded(-40 * 86400, 40 * 86400)).toString(Qt::ISODateWithMs)},
            {"questionCount", random.bounded(5, 81)},
            {"registeredCount", random.bounded(0, 120)},
            {"gameModeLabel", random.bounded(2) ? "individual" : "team"},
        };
        // The empty string is one of three formats, so about a third of the records carry no
        // "format" key at all rather than an empty one.
        if (const QString format = formats[random.bounded(formats.size())]; !format.isEmpty())
            record.insert("format", format);
        // Values 1 and 2 of 0..2 pass, so about two thirds have a capacity. It lies in 20..149
        // against 0..119 registered, which yields both full and open tournaments.
        if (random.bounded(3) > 0)
            record.insert("capacity", random.bounded(20, 150));
        QJsonArray allowed;
        // The bound is drawn once, giving zero to two codes. The same code may come twice, and the
        // key is inserted even when the array is empty.
        for (int n = random.bounded(3); n > 0; --n)
            allowed.append(leagues[random.bounded(leagues.size())]);
        record.insert("allowedLeagueCodes", allowed);
        tournaments.append(record);
    }
    return {{"tournaments", tournaments}};
}

// Median milliseconds per keystroke over repeated typing of the whole query.
template <typename Pass> double millisecondsPerKeystroke(const QString& query, Pass pass) {
    // Holds 15 samples per prefix: the 11 characters of the query used below give 165, and index
    // 82 is their middle. The query must not be empty, or there would be no sample to read.
    std::vector<double> samples;
    for (int round = 0; round < 15; ++round) {
        // Prefixes start at one character, so an empty search is never timed. All lengths share
        // one median, mixing short prefixes that match many titles with long ones that match few.
        for (qsizetype length = 1; length <= query.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            g_sink = g_sink + pass(query.left(length));
            samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main() {
    constexpr int count = 10'000;
    // Taken once, so that the generated start times and the filters that judge them share the same
    // reference moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QJsonObject catalogue = generatedCatalogue(count, now);
    const QJsonArray raw = catalogue.value("tournaments").toArray();
    // Converted before any timing, so the passes over raw records pay for reading fields, not for
    // unpacking the array.
    QList<QJsonObject> records;
    for (const QJsonValue& value : raw)
        records.append(value.toObject());

    // The first preparation is timed alone, before the repeated runs below can profit from warm
    // caches and a warm allocator.
    QElapsedTimer preparing;
    preparing.start();
    const QList<PreparedTournament> prepared = prepareTournaments(catalogue);
    const double firstPrepareMs = double(preparing.nsecsElapsed()) / 1e6;
    // The catalogue reloads every ten seconds while it is shown: later loads count as much as the first.
    const double prepareMs = medianMs(9, [&] { g_sink = g_sink + prepareTournaments(catalogue).size(); });

    K4TournamentFilters filters;
    filters.period = QStringLiteral("month");
    filters.format = QStringLiteral("индивиду");
    filters.availableOnly = true;
    filters.minQuestions = 10;
    // The two words are one of 8 × 7 = 56 generated pairs, so about 179 of the 10,000 titles match
    // the whole query before the filters.
    const QString query = QStringLiteral("кубок волги");

    // Ignores the search text, so it costs the same for every prefix: one key lookup and one
    // string per record, the floor for work on JSON.
    const double bare = millisecondsPerKeystroke(query, [&](const QString&) {
        qint64 titled = 0;
        for (const QJsonObject& record : records)
            titled += record.value(QLatin1String("title")).toString().isEmpty() ? 0 : 1;
        return titled;
    });
    const double barePrepared = millisecondsPerKeystroke(query, [&](const QString&) {
        qint64 titled = 0;
        for (const PreparedTournament& tournament : prepared)
            titled += tournament.searchTitle.isEmpty() ? 0 : 1;
        return titled;
    });
    // Overwritten on every keystroke; the last call gets the full query, so the count printed
    // below belongs to it.
    qsizetype listed = 0;
    const double listing = millisecondsPerKeystroke(query, [&](const QString& search) {
        listed = catalogListing(prepared, CatalogTab::upcoming, search, filters, now).size();
        return qint64(listed);
    });
    const double unprepared = millisecondsPerKeystroke(query, [&](const QString& search) {
        qint64 accepted = 0;
        const QString lowered = search.toLower();
        for (const QJsonObject& record : records) {
            // The title test comes first, so the filters run only on records whose title matches.
            // Each title is lowered again on every keystroke, which is the repeated cost being
            // measured.
            if (record.value(QLatin1String("title")).toString().toLower().contains(lowered) &&
                filters.accepts(record, now))
                ++accepted;
        }
        return accepted;
    });

    std::printf("catalogue search over %d tournaments, filters on (%lld listed for the whole query)\n", count,
                static_cast<long long>(listed));
    std::printf("  listing over prepared records: %.3f ms per keystroke (bare pass %.3f ms, ratio %.2f)\n",
                listing, bare, listing / bare);
    std::printf("  (a bare pass over the prepared records: %.3f ms, ratio %.2f)\n", barePrepared,
                listing / barePrepared);
    // This ratio is against the bare pass over JSON records, like the listing's first ratio, so
    // the two can be compared directly.
    std::printf("  filtering raw records instead: %.3f ms per keystroke (ratio %.2f)\n", unprepared,
                unprepared / bare);
    std::printf("  preparing the records once per load: %.3f ms (the first load %.3f ms)\n", prepareMs,
                firstPrepareMs);
    return 0;
}
