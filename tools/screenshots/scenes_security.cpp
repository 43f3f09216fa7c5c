// The security, settings and support screens of the demo player, and the account access dialog at its
// steps, on a wide and a narrow window.
#include "scene.h"

#include "features/auth/account_access_dialog_state.h"
#include "features/security/k4_security_screen_state.h"

#include <QQuickItem>

namespace velmarisa::screenshots {
namespace {

// Gives the service's own account record by reference, so a change made through it is seen by
// later requests. The lookup result is dereferenced directly: the demo account has to exist by the
// time this is called.
devservice::Account& demoAccount(devservice::DevService& service) {
    return *service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
}

// Presses a control by its name.
void press(QQuickWindow& window, const QString& name) {
    // A name that is not found presses nothing, and the spin below runs either way. It also gives
    // a dialog opened by the press time to appear before the next step.
    if (auto* item = findInWindow<QQuickItem>(window, name))
        QMetaObject::invokeMethod(item, "clicked");
    spin(400);
}

void openSecurity(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("security"), {});
    // The model is looked up anew on every poll, as it may not exist right after the route opens;
    // Ready is then required besides its presence.
    waitFor([&] {
        auto* security = findInWindow<K4SecurityScreenState>(window, QStringLiteral("securityModel"));
        return security && security->state() == K4SecurityScreenState::State::Ready;
    });
    spin(300);
}

// An account that signs in with Apple and a phone number only: no e-mail and no password.
void openSecurityWithoutEmail(VelmarisaAppState& state, QQuickWindow& window) {
    // Both replies have to be queued before the screen opens, because openSecurity at the end is
    // what makes it load.
    devservice::DevService& service = currentService();
    // An empty e-mail list, no password and Apple as the one provider.
    service.respondNext(
        "GET", QStringLiteral("/v1/auth/access-settings"),
        devservice::Reply::json(
            200, {{"emails", QJsonArray()}, {"hasPassword", false}, {"providers", QJsonArray{"apple"}}}));
    // The phone entry has a verification time and the e-mail entry has none, just a masked hint.
    // The same hint returns as the destination in the password scene below, so the two screens
    // agree.
    const QJsonObject identifiers{
        {"identifiers", QJsonArray{QJsonObject{{"kind", "PHONE"},
                                               {"displayHint", "+7 *** ***-45-12"},
                                               {"verifiedAt", "2026-03-02T10:00:00Z"}},
                                   QJsonObject{{"kind", "EMAIL"}, {"displayHint", "a***@icloud.example"}}}}};
    service.respondNext("GET", QStringLiteral("/v1/player/profile"),
                        devservice::Reply::json(200, {{"privateAccount", identifiers}}),
                        // The start-up's own profile reads come first.
                        4);
    openSecurity(state, window);
}

// Null while the dialog is not in the window, so callers check the result before using it.
AccountAccessDialogState* accessDialog(QQuickWindow& window) {
    return findInWindow<AccountAccessDialogState>(window, QStringLiteral("accountAccessModel"));
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto nothing = [](devservice::DevService&) {};
    // Replaces the account's provider list before the screen loads, so the plain security scene
    // shows two linked providers.
    const auto withProviders = [](devservice::DevService& service) {
        demoAccount(service).providers = QStringList{"google", "apple"};
    };
    QList<Scene> list;
    // Seven scenes per window size; the second pass repeats them under names ending in "-narrow".
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"security" + suffix, size, {}, withProviders, signInFormShown, openSecurity});
        list.append(
            {"security-no-email" + suffix, size, {}, nothing, signInFormShown, openSecurityWithoutEmail});
        list.append({"settings" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // The settings are nested under a key of their own in the route
                         // parameters. This scene switches reduced motion on, while the deletion
                         // scene below passes nothing.
                         openRoute(w, s, QStringLiteral("settings"),
                                   {{"settings", QVariantMap{{"reducedMotion", true}}}});
                         spin(400);
                     }});
        list.append({"settings-deletion" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openRoute(w, s, QStringLiteral("settings"), {});
                         spin(400);
                         // The card is triggered through its "tapped" signal, so press(), which
                         // invokes "clicked", cannot be used for it.
                         if (auto* card = findInWindow<QQuickItem>(w, QStringLiteral("deleteAccountCard")))
                             QMetaObject::invokeMethod(card, "tapped");
                         spin(400);
                     }});
        list.append({"support" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openRoute(w, s, QStringLiteral("support"), {});
                         spin(400);
                     }});
        list.append({"access-email" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openSecurity(s, w);
                         press(w, QStringLiteral("emailActionButton"));
                         // The dialog exists after the button has been pressed, hence the lookup
                         // at this point. The address is set on the model instead of being typed,
                         // and the form is left unsent.
                         if (auto* access = accessDialog(w))
                             access->setEmail(QStringLiteral("alina.new@velmarisa.example"));
                         spin(300);
                     }});
        list.append({"access-password-error" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openSecurityWithoutEmail(s, w);
                         // Queued before the dialog is submitted, since the first submit is what
                         // asks for the code. The reply supplies the action token and the masked
                         // destination that the code step needs.
                         currentService().respondNext(
                             "POST", QStringLiteral("/v1/auth/access-settings/start"),
                             devservice::Reply::json(200, {{"actionToken", "screenshot-action"},
                                                           {"destinationHint", "a***@icloud.example"}}));
                         press(w, QStringLiteral("setPasswordButton"));
                         // This submit requests the code; the press before it merely opened the
                         // dialog.
                         press(w, QStringLiteral("accessDialogSubmit"));
                         // The code and the new password are filled in after the dialog has moved
                         // to its code step, so they are not set while the start request is still
                         // being answered.
                         waitFor([&] { return accessDialog(w) && accessDialog(w)->codeStep(); });
                         if (auto* access = accessDialog(w)) {
                             // The two passwords are equal, so a mismatch between them is not what
                             // this scene shows. No reply is queued here for the submit that
                             // follows.
                             access->setCode(QStringLiteral("12345"));
                             access->setNewPassword(QStringLiteral("Velmarisa2026"));
                             access->setRepeatedPassword(QStringLiteral("Velmarisa2026"));
                         }
                         press(w, QStringLiteral("accessDialogSubmit"));
                     }});
        list.append({"access-busy" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openSecurity(s, w);
                         // The delay must be in place before the submit sends the request. It is
                         // set after the security screen has opened and is far longer than the 400
                         // that press() spins, so the scene ends with the dialog still waiting.
                         currentService().delayNext("POST", QStringLiteral("/v1/auth/access-settings/start"),
                                                    60'000);
                         press(w, QStringLiteral("emailActionButton"));
                         if (auto* access = accessDialog(w)) {
                             // Unlike the e-mail scene, this one goes on to submit, so the current
                             // password is filled in too.
                             access->setEmail(QStringLiteral("alina.new@velmarisa.example"));
                             access->setCurrentPassword(QStringLiteral("Velmarisa-2026!"));
                         }
                         press(w, QStringLiteral("accessDialogSubmit"));
                     }});
    }
    return list;
}

// Runs before main() as part of static initialization. The scenes' lambdas run later, which is why
// they can ask for currentService().
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
