#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <optional>

namespace velmarisa {

struct ProfileAvatarOption {
    QString key;
    QString label;
    QString assetPath;
};

// The fixed catalogue of ready-made avatars; the first option is the default for every unknown key.
[[nodiscard]] const QList<ProfileAvatarOption>& profileAvatarOptions();
[[nodiscard]] const ProfileAvatarOption& profileAvatarByKey(const QString& key);
// The identifier of an uploaded photo ("upload:" + 36 characters of hex digits and dashes), or none.
[[nodiscard]] std::optional<QString> uploadedAvatarId(const QString& key);
// The built-in picture for players without an avatar, chosen by seed, and how much it is enlarged.
[[nodiscard]] QString fallbackAvatarAsset(int seed);
[[nodiscard]] double fallbackAvatarScale(int seed);

// The catalogue and the avatar rules for the views.
class ProfileAvatars : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // [{key, label, source}] in catalogue order.
    Q_INVOKABLE [[nodiscard]] QVariantList options() const;
    // "qrc:/assets/…" of the catalogue picture for the key.
    Q_INVOKABLE [[nodiscard]] QString catalogueSource(const QString& key) const;
    // The address of an uploaded photo on the service, or an empty text when the key is not an upload key.
    Q_INVOKABLE [[nodiscard]] QString uploadedPhotoUrl(const QString& key, const QUrl& apiBaseUrl) const;
    Q_INVOKABLE [[nodiscard]] QString fallbackSource(int seed) const;
    Q_INVOKABLE [[nodiscard]] double fallbackScale(int seed) const { return fallbackAvatarScale(seed); }
};

} // namespace velmarisa
