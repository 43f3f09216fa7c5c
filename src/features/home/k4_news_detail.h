#pragma once

#include "platform/share_sheet.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmarisa {

// "9 мая 2024": an ISO date-time in local time, the month in the genitive; empty when it does not parse.
[[nodiscard]] QString newsDateText(const QJsonValue& publishedAt);
// The title (or "Велмариса"), two line breaks and the excerpt: all that sharing a news item hands over.
[[nodiscard]] QString newsShareText(const QJsonObject& news);

// The news page: one loaded news item and its sharing.
class K4NewsDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The news record as the service gave it.
    Q_PROPERTY(QVariantMap news READ news WRITE setNews NOTIFY changed REQUIRED)
    /// The title, or "Новость".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// "9 мая 2024"; empty when there is no date to show.
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    /// The excerpt; empty when none.
    Q_PROPERTY(QString excerpt READ excerpt NOTIFY changed)
    /// The body as plain text; empty when none.
    Q_PROPERTY(QString body READ body NOTIFY changed)
    /// A short message ("Текст скопирован"), empty when none is shown.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    static constexpr int kNoticeMs = 4000;

    explicit K4NewsDetail(QObject* parent = nullptr);

    [[nodiscard]] QVariantMap news() const { return m_news.toVariantMap(); }
    void setNews(const QVariantMap& news);
    void setShareSheet(std::shared_ptr<ShareSheet> sheet) { m_shareSheet = std::move(sheet); }
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QString excerpt() const;
    [[nodiscard]] QString body() const;
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // Shares the title and excerpt; when they went to the clipboard the page says so for four seconds.
    Q_INVOKABLE void share();

Q_SIGNALS:
    void changed();
    void noticeChanged();

private:
    QJsonObject m_news;
    std::shared_ptr<ShareSheet> m_shareSheet;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
