// The editing of the player's data: the form of the demo player (birth date already locked), a newcomer's
// form with the date picker, the photo source sheet and the avatar picker.
#include "scene.h"

#include <QQuickItem>

namespace velmarisa::screenshots {
namespace {

// Returns a reference into the service's own records: writing through it changes what the service
// holds, as the newcomer setup does.
devservice::PlayerProfile& demoProfile(devservice::DevService& service) {
    return service.profiles().of(
        service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id);
}

// Opens "Мои данные" with the demo player's records as the service keeps them.
void openEditing(VelmarisaAppState& state, QQuickWindow& window, bool choosePhoto = false) {
    // Copied from the running service when the scene acts, so the form starts from the changes
    // made by the scene's setup.
    const devservice::PlayerProfile profile = demoProfile(currentService());
    // The form receives its values as route parameters, split into a public and a private map. The
    // display name is not stored ready-made here but joined from first and last name with a space.
    const QVariantMap publicProfile{{"firstName", profile.firstName},
                                    {"lastName", profile.lastName},
                                    {"displayName", profile.firstName + ' ' + profile.lastName},
                                    {"avatarKey", profile.avatarKey},
                                    {"showLeague", profile.showLeague},
                                    {"showLevel", profile.showLevel},
                                    {"showBadges", profile.showBadges}};
    QVariantMap privateAccount{{"city", profile.city}};
    // The city is passed even when empty, but an invalid date leaves its key out altogether. A
    // newcomer's private map is therefore just an empty city, while a known date goes in as
    // year-month-day text, such as 2001-05-09.
    if (profile.dateOfBirth.isValid())
        privateAccount.insert("dateOfBirth", profile.dateOfBirth.toString(Qt::ISODate));
    openRoute(
        window, state, QStringLiteral("profileEdit"),
        {{"publicProfile", publicProfile}, {"privateAccount", privateAccount}, {"choosePhoto", choosePhoto}});
    // The page is found by its object name; pressing its controls makes sense once it is there.
    waitFor([&] { return findInWindow<QQuickItem>(window, QStringLiteral("editProfilePage")) != nullptr; });
    spin(300);
}

// Presses a control: invokes its signal `pressed` names ("clicked" for buttons).
void press(QQuickWindow& window, const QString& name, const char* pressed = "clicked") {
    // A control that is not found is skipped, and the spin below still runs.
    if (auto* item = findInWindow<QQuickItem>(window, name))
        QMetaObject::invokeMethod(item, pressed);
    spin(400);
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto nothing = [](devservice::DevService&) {};
    // A newcomer: no city and no birth date yet.
    const auto newcomer = [](devservice::DevService& service) {
        // The reference matters: with a copy, the two changes below would never reach the service
        // and openEditing would read the old data.
        devservice::PlayerProfile& profile = demoProfile(service);
        profile.city.clear();
        // A default QDate is invalid, which is what the isValid check in openEditing tests for.
        profile.dateOfBirth = QDate();
    };
    QList<Scene> list;
    // Each pass adds the same four scenes, with "-narrow" appended to the names on the small
    // window.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"profile-edit" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) { openEditing(s, w); }});
        list.append({"profile-edit-date" + suffix,
                     size,
                     {},
                     newcomer,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openEditing(s, w);
                         // The date field is driven by its "opened" signal, so the default
                         // "clicked" is overridden here.
                         press(w, QStringLiteral("birthDateField"), "opened");
                     }});
        list.append({"profile-edit-photo-source" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) { openEditing(s, w, true); }});
        list.append({"profile-edit-avatars" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // Passing true asks for the photo choice together with the page, so the
                         // avatar entry can be pressed straight away, without first pressing a
                         // photo button.
                         openEditing(s, w, true);
                         press(w, QStringLiteral("photoSource_avatar"));
                     }});
    }
    return list;
}

// Registration happens as a side effect of initializing this constant; nothing else in the file
// reads it.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
