/*
 * Fetches one tournament result and keeps its JSON, from which the text getters compute their
 * strings at each call. Only the two tables are converted ahead of time, into row models that
 * show() fills. A reply is shown only while its load is still the newest. Sharing needs a loaded
 * result and may raise a short notice, which a timer clears.
 */
#include "history_detail.h"

#include "async/detached.h"
#include "format/tournament_score.h"
#include "platform/share_sheet.h"
#include "rating_labels.h"
#include "json/readers.h"

#include <QJsonArray>

namespace velmarisa {

namespace {
constexpr int kNoticeMs = 4000;
const QString kDash = QStringLiteral("—");
} // namespace

HistoryDetail::HistoryDetail(QObject* parent) : RatingScreen(parent), m_shareSheet(ShareSheet::platform()) {
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        m_notice.clear();
        Q_EMIT noticeChanged();
    });
}

HistoryDetail::~HistoryDetail() = default;

// Setting the id doesn't fetch anything; the earlier detail stays until load() brings another.
void HistoryDetail::setResultRevisionId(const QString& id) {
    m_resultRevisionId = id;
    Q_EMIT changed();
}

void HistoryDetail::setShareSheet(std::shared_ptr<ShareSheet> sheet) {
    m_shareSheet = std::move(sheet);
}

void HistoryDetail::load() {
    // Each load gets a higher number, and the coroutine compares its own with the latest before
    // showing its reply.
    detached(runLoad(++m_generation));
}

QCoro::Task<> HistoryDetail::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto ratings = api();
        // Copied before the wait, so a change of the property meanwhile doesn't alter which result
        // this load asks for.
        const QString id = m_resultRevisionId;
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        QJsonObject detail = co_await ratings->historyDetail(id, token);
        // A reply overtaken by a newer load is dropped here, so a slow old answer can't replace a
        // later one.
        if (!self || generation != m_generation)
            co_return;
        show(std::move(detail));
    } catch (...) {
        // The loading panel stays.
    }
}

void HistoryDetail::show(QJsonObject detail) {
    // An empty object would read as "not loaded"; it is a result without any fields.
    if (detail.isEmpty())
        detail.insert(QStringLiteral("resultRevisionId"), m_resultRevisionId);
    // Stored first because both tables are read from the member. The signal comes last, so whoever
    // reacts to loaded() finds the rows already in the models.
    m_detail = std::move(detail);
    QList<FinalStandingRow> standings;
    for (const QJsonObject& entry : json::maps(m_detail.value(QLatin1String("standings"))))
        standings.append(finalStandingRowOf(entry));
    m_standings.update(standings);
    QList<AnswerReviewRow> review;
    for (const QJsonObject& entry : json::maps(m_detail.value(QLatin1String("answerReview"))))
        review.append(answerReviewRowOf(entry));
    m_review.update(review);
    Q_EMIT changed();
}

QString HistoryDetail::title() const {
    return valueText(m_detail.value(QLatin1String("tournamentTitle")), QStringLiteral("Турнир"));
}

QString HistoryDetail::placeText() const {
    return valueText(m_detail.value(QLatin1String("place")), kDash) + QStringLiteral(" место");
}

// Kept without the word "очков" so that scoreText() and shareText() can each place it in their own
// phrase.
QString HistoryDetail::score() const {
    return formatTournamentScore(m_detail.value(QLatin1String("totalScore")),
                                 m_detail.value(QLatin1String("totalScoreExact")));
}

QString HistoryDetail::scoreText() const {
    return score() + QStringLiteral(" очков");
}

QString HistoryDetail::ratingDelta() const {
    // No plus sign is added: a gain of 12 reads "12", a loss of 12 reads "-12".
    return QString::number(json::toInt(m_detail.value(QLatin1String("ratingDelta"))));
}

QString HistoryDetail::correctAnswers() const {
    return valueText(m_detail.value(QLatin1String("correctAnswers")), QStringLiteral("0"));
}

QString HistoryDetail::incorrectAnswers() const {
    return valueText(m_detail.value(QLatin1String("incorrectAnswers")), QStringLiteral("0"));
}

QString HistoryDetail::skippedAnswers() const {
    return valueText(m_detail.value(QLatin1String("skippedAnswers")), QStringLiteral("0"));
}

QString HistoryDetail::accuracy() const {
    const QString text = accuracyText(m_detail.value(QLatin1String("accuracyBasisPoints")));
    // The dash stands alone, without a percent sign.
    return text.isEmpty() ? kDash : text + QLatin1Char('%');
}

bool HistoryDetail::hasStandings() const {
    // Tests for an array, not for rows: an empty array still counts as a table, null or a missing
    // key doesn't.
    return m_detail.value(QLatin1String("standings")).isArray();
}

bool HistoryDetail::hasReview() const {
    return m_detail.value(QLatin1String("answerReview")).isArray();
}

QString HistoryDetail::shareSubject() const {
    return QStringLiteral("Результат турнира «") + title() + QStringLiteral("»");
}

QString HistoryDetail::shareText() const {
    // With place 3, title "Кубок" and score "12,5" this reads: Я занял(а) 3 место в турнире
    // «Кубок» и набрал(а) 12,5 очков.
    return QStringLiteral("Я занял(а) ") + valueText(m_detail.value(QLatin1String("place")), kDash) +
           QStringLiteral(" место в турнире «") + title() + QStringLiteral("» и набрал(а) ") + score() +
           QStringLiteral(" очков.");
}

void HistoryDetail::share() {
    // The sheet can be null, as setShareSheet() accepts any pointer, and before loading the text
    // would hold only fallbacks.
    if (!m_shareSheet || !loaded())
        return;
    // Only a copy to the clipboard is confirmed with a notice; every other outcome ends silently.
    if (m_shareSheet->share(shareText()) != ShareSheet::Outcome::copied)
        return;
    m_notice = QStringLiteral("Текст скопирован");
    // Starting a running timer restarts it. With the default 4000 ms, a second copy after 3
    // seconds keeps the notice until second 7.
    m_noticeTimer.start();
    Q_EMIT noticeChanged();
}

} // namespace velmarisa
