#pragma once

#include "arena_preferences.h"
#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmarisa {

class ProductRepository;

// "Настройки": the two display switches saved on the service and then applied to the whole application,
// and the request to delete the account. Moving a switch changes only this screen until "Сохранить"
// succeeds; a failed save applies nothing. The deletion key is made once for the screen, so a repeated
// request is recognisable as the same one.
class K4SettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in session.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// The profile's settings as the opener loaded them; each switch starts on only for exactly true.
    Q_PROPERTY(QVariantMap settings READ settings WRITE setSettings)
    /// The application's display preferences, which a successful save changes; none: nothing follows.
    Q_PROPERTY(velmarisa::ArenaPreferences* preferences READ preferences WRITE setPreferences)
    /// "Уменьшить анимацию".
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    /// "Повышенный контраст".
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY changed)
    /// A save is running.
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    /// A deletion request is running.
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    /// A message shown for four seconds; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit K4SettingsScreenState(QObject* parent = nullptr);
    ~K4SettingsScreenState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] const QVariantMap& settings() const { return m_settings; }
    void setSettings(const QVariantMap& settings);
    [[nodiscard]] ArenaPreferences* preferences() const { return m_preferences; }
    void setPreferences(ArenaPreferences* preferences) { m_preferences = preferences; }
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    [[nodiscard]] bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    [[nodiscard]] bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool on);
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool deleting() const { return m_deleting; }
    [[nodiscard]] const QString& notice() const { return m_notice; }
    // "delete-" and the time the screen got its session, in microseconds since 1970.
    [[nodiscard]] const QString& deletionKey() const { return m_deletionKey; }

    // "Сохранить"; ignored while saving.
    Q_INVOKABLE void save();
    // "Отправить запрос" of the deletion dialog; ignored while a request runs.
    Q_INVOKABLE void requestDeletion();

Q_SIGNALS:
    void changed();
    void noticeChanged();

private:
    [[nodiscard]] QCoro::Task<> runSave(bool reducedMotion, bool highContrast);
    [[nodiscard]] QCoro::Task<> runDeletion();
    void showNotice(const QString& text);

    QPointer<SessionContext> m_session;
    std::shared_ptr<ProductRepository> m_products;
    QPointer<ArenaPreferences> m_preferences;
    QVariantMap m_settings;
    bool m_reducedMotion = false;
    bool m_highContrast = false;
    bool m_saving = false;
    bool m_deleting = false;
    QString m_deletionKey;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
