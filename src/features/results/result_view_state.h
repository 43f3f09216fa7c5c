#pragma once

#include "platform/share_sheet.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace velmarisa {

// The result view that replaces the game screen when the tournament ends: the player's place and score,
// the final standings and sharing the result.
class ResultViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The result record (an object with "standings").
    Q_PROPERTY(QVariant result READ resultValue WRITE setResult NOTIFY changed)
    /// The standings hold the player's own row.
    Q_PROPERTY(bool hasOwnRow READ hasOwnRow NOTIFY changed)
    /// The place picture's asset path.
    Q_PROPERTY(QString placePicture READ placePicture NOTIFY changed)
    /// "3 место", or "Результат подтверждён" without an own row.
    Q_PROPERTY(QString placeTitle READ placeTitle NOTIFY changed)
    /// The player's score.
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    /// The final standings rows, for the standings list.
    Q_PROPERTY(QVariant standings READ standings NOTIFY changed)
    /// The text that sharing hands over.
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
    /// A short message ("Текст скопирован"), empty when none is shown.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    static constexpr int kNoticeMs = 4000;

    explicit ResultViewState(QObject* parent = nullptr);

    [[nodiscard]] QVariant resultValue() const { return m_result.toVariantMap(); }
    void setResult(const QVariant& result);
    void setShareSheet(std::shared_ptr<ShareSheet> sheet) { m_shareSheet = std::move(sheet); }
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] bool hasOwnRow() const { return m_ownRow.has_value(); }
    [[nodiscard]] QString placePicture() const;
    [[nodiscard]] QString placeTitle() const;
    [[nodiscard]] QString scoreText() const;
    [[nodiscard]] QVariant standings() const;
    [[nodiscard]] QString shareText() const;
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // Shares the result; when it went to the clipboard the view says so for four seconds.
    Q_INVOKABLE void share();

Q_SIGNALS:
    void changed();
    void noticeChanged();

private:
    QJsonObject m_result;
    std::optional<QJsonObject> m_ownRow;
    std::shared_ptr<ShareSheet> m_shareSheet;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
