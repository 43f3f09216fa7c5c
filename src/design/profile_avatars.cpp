/*
 * Turns avatar keys and seeds into picture addresses. The free functions work with plain asset
 * paths, and the class for the views puts "qrc:/" in front of them or, for an uploaded photo,
 * builds an address on the service. An unknown key still gives a catalogue picture, while
 * uploadedPhotoUrl() answers with an empty text for a key that is not an upload.
 */
#include "profile_avatars.h"

#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

namespace velmarisa {

namespace {
// The key is also the file name: avatar-lab-dog leads to avatar-lab-dog.webp, so the two must be
// renamed together.
ProfileAvatarOption option(const char* key, const char* label) {
    const QString name = QString::fromLatin1(key);
    return {name, QString::fromUtf8(label),
            QStringLiteral("assets/production_visuals/v4/profile_avatars/") + name + QStringLiteral(".webp")};
}

QString qrc(const QString& assetPath) {
    return QStringLiteral("qrc:/") + assetPath;
}
} // namespace

const QList<ProfileAvatarOption>& profileAvatarOptions() {
    // Built on the first call and kept until the program ends, so the references handed out by
    // profileAvatarByKey() stay valid. The list must not be empty, because that function falls
    // back to its first entry.
    static const QList<ProfileAvatarOption> options{
        option("avatar-neon-bird", "Велмариса"), option("avatar-young-scholar", "Знаток"),
        option("avatar-robo-helper", "Робот"),   option("avatar-bright-girl", "Умница"),
        option("avatar-professor", "Профессор"), option("avatar-young-scientist", "Исследователь"),
        option("avatar-lab-dog", "Лабрадор"),    option("avatar-space-explorer", "Космонавт"),
        option("avatar-cosmic-friend", "Гость"), option("avatar-detective", "Детектив"),
        option("avatar-gamer", "Игрок"),         option("avatar-classic-genius", "Классик"),
        option("avatar-happy-earth", "Планета"), option("avatar-wizard-cat", "Маг"),
        option("avatar-wise-books", "Академик"),
    };
    return options;
}

const ProfileAvatarOption& profileAvatarByKey(const QString& key) {
    for (const ProfileAvatarOption& candidate : profileAvatarOptions()) {
        if (candidate.key == key)
            return candidate;
    }
    return profileAvatarOptions().first();
}

std::optional<QString> uploadedAvatarId(const QString& key) {
    static const QRegularExpression pattern(QStringLiteral("^upload:([0-9a-fA-F-]{36})$"));
    const QRegularExpressionMatch match = pattern.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    // Group 1 leaves out the "upload:" prefix. It holds only hex digits and dashes, so it can go
    // into an address path without escaping.
    return match.captured(1);
}

QString fallbackAvatarAsset(int seed) {
    // A C++ remainder keeps the sign of the seed, so 6 is added before the second one: -1 gives
    // -1, then 5, and picks lobby picture 5.
    const int n = ((seed % 6) + 6) % 6;
    if (n == 0)
        return QStringLiteral("assets/production_visuals/avatar_home_v3.png");
    return QStringLiteral("assets/production_visuals/avatar_lobby_%1_v2.png").arg(n);
}

double fallbackAvatarScale(int seed) {
    // Uses the same remainder as fallbackAvatarAsset(), because the scale belongs to the picture
    // chosen there; a change to one needs the other.
    return ((seed % 6) + 6) % 6 == 0 ? 1.0 : 1.42;
}

QVariantList ProfileAvatars::options() const {
    QVariantList list;
    for (const ProfileAvatarOption& option : profileAvatarOptions())
        list.append(
            QVariantMap{{"key", option.key}, {"label", option.label}, {"source", qrc(option.assetPath)}});
    return list;
}

QString ProfileAvatars::catalogueSource(const QString& key) const {
    return qrc(profileAvatarByKey(key).assetPath);
}

QString ProfileAvatars::uploadedPhotoUrl(const QString& key, const QUrl& apiBaseUrl) const {
    const auto id = uploadedAvatarId(key);
    if (!id || !apiBaseUrl.isValid())
        return {};
    // The leading slash makes resolved() replace the whole path of apiBaseUrl instead of extending
    // it.
    return apiBaseUrl.resolved(QUrl(QStringLiteral("/v1/public/avatars/") + *id + QStringLiteral(".webp")))
        .toString();
}

QString ProfileAvatars::fallbackSource(int seed) const {
    return qrc(fallbackAvatarAsset(seed));
}

} // namespace velmarisa
