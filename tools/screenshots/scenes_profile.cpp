// The profile section with the demo player, on a wide and a narrow window.
#include "scene.h"

#include "features/account/k4_profile_state.h"

namespace velmarisa::screenshots {
namespace {

// Signs in and shows the profile once its card and its awards are there.
void showProfile(VelmarisaAppState& state, QQuickWindow& window) {
    signInDemo(state, window);
    ProductShell* shell = nullptr;
    waitFor([&] { return (shell = findInWindow<ProductShell>(window)) != nullptr; });
    if (!shell)
        return;
    shell->setSection(ProductShell::profile);
    waitFor([&] {
        auto* profile = findInWindow<K4ProfileState>(window, QStringLiteral("profileModel"));
        return profile && profile->state() == K4ProfileState::State::Ready &&
               profile->awards()->rowCount() > 0;
    });
}

QList<Scene> scenes() {
    const auto nothing = [](devservice::DevService&) {};
    return {
        {"profile-section", QSize(1366, 820), {}, nothing, signInFormShown, showProfile},
        {"profile-section-narrow", QSize(420, 820), {}, nothing, signInFormShown, showProfile},
        {"profile-section-narrow-end",
         QSize(420, 820),
         {},
         nothing,
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             showProfile(state, window);
             // The content's height is known once the section has been laid out.
             spin(300);
             if (auto* content = findInWindow<QQuickItem>(window, QStringLiteral("profileContent")))
                 content->setProperty("contentY",
                                      content->property("contentHeight").toReal() - content->height());
         }},
    };
}

const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
