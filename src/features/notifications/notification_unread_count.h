#pragma once

#include "navigation/page_return.h"
#include "notification_screen.h"

namespace velmarisa {

// The number of unread notifications on the home section's bell: loaded each time the section is shown
// and again when the inbox opened from the bell is closed. A count that cannot be loaded shows as none.
class NotificationUnreadCount : public velmarisa::NotificationScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The root navigator, which opens the inbox.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    /// True while the section holding the bell is shown; turning true loads the count.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    /// Unread notifications: the service's count, else those of the inbox's first page; 0 when none or
    /// unknown.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// "Уведомления", or "Уведомления, непрочитанных: 3".
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY countChanged)

public:
    explicit NotificationUnreadCount(QObject* parent = nullptr) : NotificationScreen(parent) {}

    [[nodiscard]] Navigator* navigator() const { return m_pages.navigator(); }
    void setNavigator(Navigator* navigator) {
        if (m_pages.setNavigator(navigator))
            Q_EMIT navigatorChanged();
    }
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] QString accessibleName() const;

    Q_INVOKABLE void load();
    // Opens the inbox; the count loads again once it is closed.
    Q_INVOKABLE void openInbox();

Q_SIGNALS:
    void navigatorChanged();
    void shownChanged();
    void countChanged();

protected:
    void begin() override;

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    void setCount(int count);

    bool m_started = false;
    bool m_shown = false;
    int m_generation = 0;
    int m_count = 0;
    PageReturn m_pages{this, [this] { load(); }};
};

} // namespace velmarisa
