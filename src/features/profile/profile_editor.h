#pragma once

#include "session/session_context.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmarisa {

class ProductRepository;

// The editing of "Мои данные": names, city, the birth date (set once by the player), the ready-made avatar
// or an own photo, and what others may see. Nothing is sent before "Сохранить"; a failed save keeps every
// input and the pending photo with its request id, so saving again uploads the same photo under the same id.
class ProfileEditor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// The profile's public part and private account as loaded by the opener; they fill the form once.
    Q_PROPERTY(QVariantMap publicProfile MEMBER m_publicProfile)
    Q_PROPERTY(QVariantMap privateAccount MEMBER m_privateAccount)
    /// The player's age league was fixed by an administrator: the birth date cannot be changed.
    Q_PROPERTY(bool ageLeagueLocked MEMBER m_ageLeagueLocked NOTIFY changed)

    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY changed)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY changed)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    /// The chosen ready-made avatar (kept while an own photo is pending).
    Q_PROPERTY(QString avatarKey READ avatarKey NOTIFY changed)
    /// The key the avatar picker marks: none while an own photo is pending.
    Q_PROPERTY(QString pickerKey READ pickerKey NOTIFY changed)
    Q_PROPERTY(bool showLeague MEMBER m_showLeague NOTIFY changed)
    Q_PROPERTY(bool showLevel MEMBER m_showLevel NOTIFY changed)
    Q_PROPERTY(bool showBadges MEMBER m_showBadges NOTIFY changed)

    /// "05.03.2012", or "Не указана".
    Q_PROPERTY(QString birthDateLabel READ birthDateLabel NOTIFY changed)
    /// Only an administrator can change the birth date now.
    Q_PROPERTY(bool birthDateLocked READ birthDateLocked NOTIFY changed)
    /// The date picker's range and the date it opens at, each {year, month, day} (month 1..12): dates cross
    /// into the views as numbers, so no time zone can move them.
    Q_PROPERTY(QVariantMap pickerFirst READ pickerFirst CONSTANT)
    Q_PROPERTY(QVariantMap pickerLast READ pickerLast NOTIFY changed)
    Q_PROPERTY(QVariantMap pickerInitial READ pickerInitial NOTIFY changed)

    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool processingPhoto READ processingPhoto NOTIFY changed)
    /// The normalised own photo waiting for "Сохранить", as an image address; empty when none.
    Q_PROPERTY(QString pendingPhotoSource READ pendingPhotoSource NOTIFY changed)
    /// A message shown for four seconds.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // Turns the picked file's bytes into the square PNG that is uploaded; throws when it cannot.
    using PhotoNormaliser = std::function<QCoro::Task<QByteArray>(QByteArray)>;

    explicit ProfileEditor(QObject* parent = nullptr);
    ~ProfileEditor() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    void setPhotoNormaliser(PhotoNormaliser normaliser) { m_normaliser = std::move(normaliser); }
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    void classBegin() override {}
    void componentComplete() override { fill(); }
    // Fills the form from the records; QML does it on completion, tests call it themselves.
    void fill();

    [[nodiscard]] const QString& firstName() const { return m_firstName; }
    void setFirstName(const QString& text);
    [[nodiscard]] const QString& lastName() const { return m_lastName; }
    void setLastName(const QString& text);
    [[nodiscard]] const QString& city() const { return m_city; }
    void setCity(const QString& text);
    [[nodiscard]] const QString& avatarKey() const { return m_avatarKey; }
    [[nodiscard]] QString pickerKey() const;
    [[nodiscard]] QDate birthDate() const { return m_birthDate; }
    void setBirthDate(QDate date);
    [[nodiscard]] QString birthDateLabel() const;
    [[nodiscard]] bool birthDateLocked() const;
    [[nodiscard]] static QDate firstSelectableDate() { return {1900, 1, 1}; }
    [[nodiscard]] QDate lastSelectableDate() const;
    [[nodiscard]] QDate pickerInitialDate() const;
    [[nodiscard]] QVariantMap pickerFirst() const { return dateParts(firstSelectableDate()); }
    [[nodiscard]] QVariantMap pickerLast() const { return dateParts(lastSelectableDate()); }
    [[nodiscard]] QVariantMap pickerInitial() const { return dateParts(pickerInitialDate()); }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool processingPhoto() const { return m_processingPhoto; }
    [[nodiscard]] QString pendingPhotoSource() const;
    [[nodiscard]] const QString& notice() const { return m_notice; }
    [[nodiscard]] bool hasPendingPhoto() const { return m_pendingPhoto.has_value(); }
    [[nodiscard]] const std::optional<QString>& photoRequestId() const { return m_photoRequestId; }

    // The photo choice may start: neither saving nor processing a photo.
    Q_INVOKABLE [[nodiscard]] bool canChoosePhoto() const { return !m_saving && !m_processingPhoto; }
    // The picker's choice; dates outside its range, and any date once the field is locked, are ignored.
    Q_INVOKABLE void chooseBirthDate(int year, int month, int day) { setBirthDate(QDate(year, month, day)); }
    // A date typed as "ДД.ММ.ГГГГ" within the picker's range as {year, month, day}; empty otherwise.
    Q_INVOKABLE [[nodiscard]] QVariantMap parseTypedDate(const QString& text) const;
    // A ready-made avatar was chosen: it replaces any pending photo.
    Q_INVOKABLE void chooseAvatar(const QString& key);
    // The file dialog is about to open; the photo is being processed until a file comes or the dialog closes.
    Q_INVOKABLE void beginPhotoPick();
    Q_INVOKABLE void cancelPhotoPick();
    // The file the player picked: read, normalised, and kept as the pending photo.
    Q_INVOKABLE void usePhotoFile(const QUrl& file);
    // "Сохранить".
    Q_INVOKABLE void save();

    // A picked file's bytes, at most one more than a photo may have, so a huge file is never read whole;
    // none when it cannot be read.
    [[nodiscard]] static std::optional<QByteArray> readPhotoFile(const QString& path);

Q_SIGNALS:
    void changed();
    void noticeChanged();
    // Everything was saved: the screen closes.
    void saved();

private:
    [[nodiscard]] static QVariantMap dateParts(QDate date);
    [[nodiscard]] QCoro::Task<> runPhoto(QString path);
    [[nodiscard]] QCoro::Task<> runSave();
    [[nodiscard]] QJsonObject updateBody(const QString& avatarKey) const;
    void setSaving(bool saving);
    void setProcessingPhoto(bool processing);
    void showNotice(const QString& text);

    QPointer<SessionContext> m_session;
    std::shared_ptr<ProductRepository> m_products;
    PhotoNormaliser m_normaliser;
    QVariantMap m_publicProfile;
    QVariantMap m_privateAccount;
    bool m_ageLeagueLocked = false;

    QString m_firstName;
    QString m_lastName;
    QString m_city;
    QString m_avatarKey;
    bool m_showLeague = true;
    bool m_showLevel = true;
    bool m_showBadges = true;
    QDate m_birthDate;
    bool m_birthDateSaved = false;
    bool m_saving = false;
    bool m_processingPhoto = false;
    std::optional<QByteArray> m_pendingPhoto;
    std::optional<QString> m_photoRequestId;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
