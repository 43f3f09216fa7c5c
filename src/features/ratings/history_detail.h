#pragma once

#include "history_detail_rows.h"
#include "rating_screen.h"

#include <QTimer>

namespace velmarisa {

class ShareSheet;

// "Детали результата": one finished tournament with its place, score, rating change, statistics, final
// table and the review of every answer. A failed request leaves the loading panel: there is no error state.
class HistoryDetail : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The result shown.
    Q_PROPERTY(QString resultRevisionId READ resultRevisionId WRITE setResultRevisionId NOTIFY changed)
    /// An answer is there.
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// "3 место".
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    /// "12,5 очков".
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    /// The rating change as a plain number.
    Q_PROPERTY(QString ratingDelta READ ratingDelta NOTIFY changed)
    Q_PROPERTY(QString correctAnswers READ correctAnswers NOTIFY changed)
    Q_PROPERTY(QString incorrectAnswers READ incorrectAnswers NOTIFY changed)
    Q_PROPERTY(QString skippedAnswers READ skippedAnswers NOTIFY changed)
    /// "87.5%", or "—" when the answer has none.
    Q_PROPERTY(QString accuracy READ accuracy NOTIFY changed)
    /// The answer has a final table.
    Q_PROPERTY(bool hasStandings READ hasStandings NOTIFY changed)
    Q_PROPERTY(QAbstractListModel* standings READ standings CONSTANT)
    /// The answer has a review of the answers.
    Q_PROPERTY(bool hasReview READ hasReview NOTIFY changed)
    Q_PROPERTY(QAbstractListModel* review READ review CONSTANT)
    /// The text handed to the share sheet.
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
    /// The share sheet's subject.
    Q_PROPERTY(QString shareSubject READ shareSubject NOTIFY changed)
    /// A short-lived message ("Текст скопирован"); empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit HistoryDetail(QObject* parent = nullptr);
    ~HistoryDetail() override;

    [[nodiscard]] const QString& resultRevisionId() const { return m_resultRevisionId; }
    void setResultRevisionId(const QString& id);
    void setShareSheet(std::shared_ptr<ShareSheet> sheet);
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] bool loaded() const { return !m_detail.isEmpty(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString placeText() const;
    [[nodiscard]] QString scoreText() const;
    [[nodiscard]] QString ratingDelta() const;
    [[nodiscard]] QString correctAnswers() const;
    [[nodiscard]] QString incorrectAnswers() const;
    [[nodiscard]] QString skippedAnswers() const;
    [[nodiscard]] QString accuracy() const;
    [[nodiscard]] bool hasStandings() const;
    [[nodiscard]] FinalStandingRows* standings() { return &m_standings; }
    [[nodiscard]] bool hasReview() const;
    [[nodiscard]] AnswerReviewRows* review() { return &m_review; }
    [[nodiscard]] QString shareText() const;
    [[nodiscard]] QString shareSubject() const;
    [[nodiscard]] const QString& notice() const { return m_notice; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void share();

Q_SIGNALS:
    void changed();
    void noticeChanged();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);
    void show(QJsonObject detail);
    [[nodiscard]] QString score() const;

    QString m_resultRevisionId;
    QJsonObject m_detail;
    int m_generation = 0;
    FinalStandingRows m_standings;
    AnswerReviewRows m_review;
    std::shared_ptr<ShareSheet> m_shareSheet;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
