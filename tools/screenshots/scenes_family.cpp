// The family screens: the list of children, the child account form, one child with its dialogs, the
// child's history and the guardian's permission, on a wide and a narrow window. The demo player looks
// after the demo guardian's two children here.
#include "scene.h"

#include "features/family/create_child_dialog_state.h"
#include "features/family/family_child_screen_state.h"
#include "features/family/family_screen_state.h"
#include "features/family/guardian_permission_screen_state.h"

#include <QQuickItem>

namespace velmarisa::screenshots {
namespace {

// The address must belong to an account of the service, because the result of the lookup is
// dereferenced at once. Ids are looked up for each use, so no scene carries a fixed id.
QString idOf(devservice::DevService& service, const char* email) {
    return service.accounts().byEmail(QString::fromLatin1(email))->id;
}

// The setup step for scenes that need a guardian. It makes two separate links from the player, one
// per child. Scenes that show the player without children, or turned away from a child, pass an
// empty setup instead.
void adoptDemoChildren(devservice::DevService& service) {
    const QString player = idOf(service, devservice::demo::kPlayerEmail);
    service.families().link(player, idOf(service, devservice::demo::kDaughterEmail));
    service.families().link(player, idOf(service, devservice::demo::kSonEmail));
}

// Invokes the signal by its name through the meta-object, so no pointer event or position is
// involved and the concrete type of the control does not matter. An item that isn't found is
// skipped silently, so the screen has to be open before the call.
void press(QQuickWindow& window, const QString& name, const char* signal = "clicked") {
    if (auto* item = findInWindow<QQuickItem>(window, name))
        QMetaObject::invokeMethod(item, signal);
    // Runs whether or not the item was found, and gives whatever the signal opened time to appear.
    spin(400);
}

void openFamily(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("family"), {});
    waitFor([&] {
        // Looked up again on each check: the screen's state object may not exist yet right after
        // the route is opened, and a null result just means waiting on.
        auto* family = findInWindow<FamilyScreenState>(window, QStringLiteral("familyScreen"));
        return family && family->state() == FamilyScreenState::State::Ready;
    });
    // Ready describes the data; the extra time lets the screen itself settle before the picture.
    spin(300);
}

// Takes the id from the running service, since an opening step receives the state and the window
// but not the service. It waits for Ready, so it suits a child the setup has linked to the player.
void openChild(VelmarisaAppState& state, QQuickWindow& window, const char* email) {
    openRoute(window, state, QStringLiteral("familyChild"), {{"childId", idOf(currentService(), email)}});
    waitFor([&] {
        auto* child = findInWindow<FamilyChildScreenState>(window, QStringLiteral("familyChild"));
        return child && child->state() == FamilyChildScreenState::State::Ready;
    });
    spin(300);
}

// Opens the permission for the son in both scenes that use it. The name travels as a route
// parameter beside the id, so it is given here as text and not read from the account.
void openPermission(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(
        window, state, QStringLiteral("guardianPermission"),
        {{"childId", idOf(currentService(), devservice::demo::kSonEmail)}, {"childName", "Тимофей Смирнов"}});
    waitFor([&] {
        auto* permission =
            findInWindow<GuardianPermissionScreenState>(window, QStringLiteral("guardianPermission"));
        return permission && permission->state() == GuardianPermissionScreenState::State::Ready;
    });
    spin(300);
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    QList<Scene> list;
    // Each pass adds the same scenes in another size. The suffix keeps the names apart: "family"
    // is 1366 wide, "family-narrow" is 420 wide.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"family" + suffix, size, {}, adoptDemoChildren, signInFormShown, openFamily});
        // The same opening step as above, but without the links from the setup, so the list has no
        // children to show.
        list.append(
            {"family-empty" + suffix, size, {}, [](devservice::DevService&) {}, signInFormShown, openFamily});
        list.append({"family-create" + suffix,
                     size,
                     {},
                     adoptDemoChildren,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // The order matters: the list has to be ready before its button can be
                         // found, and the form is looked up after the press that opens it.
                         openFamily(s, w);
                         press(w, QStringLiteral("addChild"));
                         if (auto* form =
                                 findInWindow<CreateChildDialogState>(w, QStringLiteral("createChildForm"))) {
                             form->setChildName(QStringLiteral("Лиза Смирнова"));
                             form->setCity(QStringLiteral("Казань"));
                             form->setEmail(QStringLiteral("liza@velmarisa.example"));
                             // Five characters, submitted below with the other fields filled, so
                             // the picture shows the form after an attempt to send it and not
                             // merely filled in.
                             form->setPassword(QStringLiteral("short"));
                             form->pickBirthDate(2016, 5, 20);
                             form->submit();
                         }
                         spin(300);
                     }});
        list.append(
            {"family-child" + suffix,
             size,
             {},
             adoptDemoChildren,
             signInFormShown,
             [](VelmarisaAppState& s, QQuickWindow& w) { openChild(s, w, devservice::demo::kSonEmail); }});
        list.append({"family-child-unlink" + suffix,
                     size,
                     {},
                     adoptDemoChildren,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // The daughter's screen is awaited first; pressing before it exists would
                         // find no button and leave the picture without the dialog.
                         openChild(s, w, devservice::demo::kDaughterEmail);
                         press(w, QStringLiteral("unlinkChild"));
                     }});
        list.append({"family-child-edit" + suffix,
                     size,
                     {},
                     adoptDemoChildren,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openChild(s, w, devservice::demo::kDaughterEmail);
                         press(w, QStringLiteral("editChild"));
                     }});
        list.append(
            {"family-child-code" + suffix,
             size,
             {},
             [](devservice::DevService& service) {
                 // The account is changed in the setup, before the screen loads, so the child is
                 // already unconfirmed when its data is requested.
                 adoptDemoChildren(service);
                 service.accounts().byEmail(QString::fromLatin1(devservice::demo::kSonEmail))->emailVerified =
                     false;
             },
             signInFormShown,
             [](VelmarisaAppState& s, QQuickWindow& w) {
                 openChild(s, w, devservice::demo::kSonEmail);
                 press(w, QStringLiteral("confirmContact"));
                 // Added to the pause inside press, which makes 700 in all after the button.
                 spin(300);
             }});
        list.append({"family-denied" + suffix,
                     size,
                     {},
                     [](devservice::DevService&) {},
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // Opens the route directly instead of through openChild, which waits for
                         // Ready. With no link between the player and the son, that is not the
                         // state this scene is after, so a fixed pause takes the place of the
                         // wait.
                         openRoute(w, s, QStringLiteral("familyChild"),
                                   {{"childId", idOf(currentService(), devservice::demo::kSonEmail)}});
                         spin(800);
                     }});
        list.append({"family-history" + suffix,
                     size,
                     {},
                     adoptDemoChildren,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openRoute(w, s, QStringLiteral("childHistory"),
                                   {{"childId", idOf(currentService(), devservice::demo::kDaughterEmail)}});
                         // A fixed pause, as no state of the history screen is consulted here.
                         spin(800);
                     }});
        list.append({"family-permission" + suffix,
                     size,
                     {},
                     adoptDemoChildren,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openPermission(s, w);
                         // Sets the confirmation on the state object itself, after openPermission
                         // has seen it Ready, so that loading is already over when the value is
                         // set.
                         if (auto* permission = findInWindow<GuardianPermissionScreenState>(
                                 w, QStringLiteral("guardianPermission")))
                             permission->setConfirmed(true);
                         spin(300);
                     }});
        list.append(
            {"family-permission-granted" + suffix,
             size,
             {},
             [](devservice::DevService& service) {
                 // The links come first: the permission is stored on the link between player and
                 // son, and find would have nothing to return without it.
                 adoptDemoChildren(service);
                 const QString son = idOf(service, devservice::demo::kSonEmail);
                 service.families().find(idOf(service, devservice::demo::kPlayerEmail), son)->permission = {
                     true, false};
                 // Follows the assignment, so that applyTo works on the son's profile with the new
                 // permission and not the earlier one.
                 service.families().applyTo(son, service.profiles().of(son));
             },
             signInFormShown,
             [](VelmarisaAppState& s, QQuickWindow& w) {
                 openPermission(s, w);
                 // The permission already exists when the screen opens, so the button for taking
                 // it back can be pressed; the picture shows what follows that press.
                 press(w, QStringLiteral("permissionRevoke"));
             }});
    }
    return list;
}

// Initialising this constant is what registers the scenes; its value is not read in this file. The
// function itself is handed over, not a finished list.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
