#pragma once

#include "guest_session_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The guest's form for one tournament: the name shown to the other players and a promo code when the
// tournament needs one. Joining takes back the guest this device already was in the tournament, or makes a
// new one, and seats the guest.
class GuestEnrollmentState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The journey's guest session.
    Q_PROPERTY(velmarisa::GuestSessionController* controller READ controller WRITE setController REQUIRED)
    /// The tournament to enter.
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId REQUIRED)
    /// The name as typed.
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY changed)
    /// The promo code as typed.
    Q_PROPERTY(QString promoCode READ promoCode WRITE setPromoCode NOTIFY changed)
    /// The message under the fields; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// A join is running: "Участвовать" reads "Подключаем…" and is disabled.
    Q_PROPERTY(bool joining READ joining NOTIFY changed)

public:
    static constexpr int kNicknameMaximum = 40;
    static constexpr int kNicknameMinimum = 2;

    explicit GuestEnrollmentState(QObject* parent = nullptr);

    [[nodiscard]] GuestSessionController* controller() const { return m_controller; }
    void setController(GuestSessionController* controller) { m_controller = controller; }
    [[nodiscard]] const QString& tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString& tournamentId) { m_tournamentId = tournamentId; }
    [[nodiscard]] const QString& nickname() const { return m_nickname; }
    // Longer names are cut to the maximum.
    void setNickname(const QString& nickname);
    [[nodiscard]] const QString& promoCode() const { return m_promoCode; }
    void setPromoCode(const QString& promoCode);
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] bool joining() const { return m_joining; }

    // "Участвовать"; ignored while joining.
    Q_INVOKABLE void join();

Q_SIGNALS:
    void changed();
    // The guest is seated: the lobby of the tournament replaces the form.
    void joined(const QString& tournamentId);

private:
    [[nodiscard]] QCoro::Task<> runJoin(QString tournamentId, QString nickname, QString promoCode);

    QPointer<GuestSessionController> m_controller;
    QString m_tournamentId;
    QString m_nickname;
    QString m_promoCode;
    QString m_error;
    bool m_joining = false;
};

} // namespace velmarisa
