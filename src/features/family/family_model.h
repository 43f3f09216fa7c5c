#pragma once

#include "features/family/family_api.h"
#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <stdexcept>

namespace velmarisa {

// What every family screen and dialog stands on: the session, the family client made from it, and the
// child the screen is about (empty on the family screen).
class FamilyModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    /// The signed-in guardian's session.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The child of the screen; empty on the family screen.
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY configured)
    /// The snack bar's message, cleared after its time; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit FamilyModel(QObject* parent = nullptr);

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] const QString& childId() const { return m_childId; }
    void setChildId(const QString& childId);
    [[nodiscard]] const QString& notice() const { return m_notice; }
    // How long a message stays; tests shorten or lengthen it.
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    // The code a failure stands for: a FamilyFailure's own, "FAMILY_ERROR" for anything else.
    [[nodiscard]] static QString failureCode(const std::exception_ptr& failure);

Q_SIGNALS:
    void configured();
    void noticeChanged();

protected:
    void showNotice(const QString& text);
    // A token asked for right before a request; throws when the screen has no session.
    [[nodiscard]] QCoro::Task<QString> accessToken() const;
    [[nodiscard]] const std::shared_ptr<FamilyApi>& api() const { return m_api; }

private:
    QPointer<SessionContext> m_session;
    std::shared_ptr<FamilyApi> m_api;
    QString m_childId;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
