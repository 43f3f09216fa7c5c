/*
 * Prepares the finished tournament's result for display and sharing. setResult() parses the result
 * and remembers the player's own standings row; the picture, title, score and share text are then
 * computed from that row on each read, with neutral replacements when there is none. share()
 * passes the text to the platform's sheet and shows a short notice if it was copied.
 */
#include "result_view_state.h"

#include "features/results/qml_json.h"
#include "features/results/standings_text.h"
#include "format/tournament_score.h"
#include "json/readers.h"

#include <QJsonArray>

namespace velmarisa {

namespace {

const QString kPictures = QStringLiteral("assets/production_visuals/placement_rewards/");

QString placeOf(const QJsonObject& row) {
    return standingsText(row.value(QLatin1String("place"))).value_or(QStringLiteral("—"));
}

} // namespace

ResultViewState::ResultViewState(QObject* parent) : QObject(parent), m_shareSheet(ShareSheet::platform()) {
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        m_notice.clear();
        Q_EMIT noticeChanged();
    });
}

void ResultViewState::setResult(const QVariant& result) {
    m_result = jsonFromQml(result).toObject();
    // Cleared first, so that a new result without an own row does not keep the previous player's
    // place. If several rows are marked as own, the first one is used.
    m_ownRow.reset();
    for (const QJsonObject& row : json::maps(m_result.value(QLatin1String("standings")))) {
        if (row.value(QLatin1String("own")).toBool()) {
            m_ownRow = row;
            break;
        }
    }
    Q_EMIT changed();
}

QString ResultViewState::placePicture() const {
    // 99 stands for no own row: like any place outside 1 to 3 it leads to the participant picture,
    // while place 2 gives "place-2.png".
    const qint64 place = m_ownRow ? json::toInt(m_ownRow->value(QLatin1String("place"))) : 99;
    if (place >= 1 && place <= 3)
        return kPictures + QStringLiteral("place-%1.png").arg(place);
    return kPictures + QStringLiteral("participant.png");
}

QString ResultViewState::placeTitle() const {
    if (!m_ownRow)
        return QStringLiteral("Результат подтверждён");
    return placeOf(*m_ownRow) + QStringLiteral(" место");
}

QString ResultViewState::scoreText() const {
    if (!m_ownRow)
        return {};
    const QJsonValue total = m_ownRow->value(QLatin1String("totalScore"));
    const bool present = !total.isNull() && !total.isUndefined();
    return formatTournamentScore(present ? total : QJsonValue(0),
                                 m_ownRow->value(QLatin1String("totalScoreExact")));
}

QVariant ResultViewState::standings() const {
    return m_result.value(QLatin1String("standings")).toArray().toVariantList();
}

QString ResultViewState::shareText() const {
    if (!m_ownRow)
        return QStringLiteral("Мой турнир в Велмарисе завершён!");
    // No default of 0 here: a missing score is shared as "—".
    return QStringLiteral("Мой результат в Велмарисе: ") + placeOf(*m_ownRow) + QStringLiteral(" место, ") +
           formatTournamentScore(m_ownRow->value(QLatin1String("totalScore")),
                                 m_ownRow->value(QLatin1String("totalScoreExact"))) +
           QStringLiteral(" очков.");
}

void ResultViewState::share() {
    if (!m_shareSheet)
        return;
    // Only a copy to the clipboard needs the notice; other outcomes leave the current one
    // untouched.
    if (m_shareSheet->share(shareText()) != ShareSheet::Outcome::copied)
        return;
    m_notice = QStringLiteral("Текст скопирован");
    // Starting a running timer restarts it, so a second copy keeps the notice for the full
    // interval again.
    m_noticeTimer.start();
    Q_EMIT noticeChanged();
}

} // namespace velmarisa
