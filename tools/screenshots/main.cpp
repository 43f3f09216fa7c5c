// Renders the client's main screens to PNG files against the in-process local service.
// Usage: velmarisa_screenshots OUTPUT_DIR [SCENE...]
#include "scene.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

using namespace velmarisa;
using namespace velmarisa::screenshots;

namespace {

// Stages one scene and saves its window as <scene name>.png, replacing a file of that name; false
// means the scene was not built or the image not saved.
bool render(const Scene& scene, const QString& directory) {
    // The window belongs to the engine inside staged, so the grab below has to happen before this
    // object is destroyed.
    const StagedScene staged(scene, QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    if (!staged.window()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(scene.name), qPrintable(staged.error()));
        return false;
    }
    const QString path = QDir(directory).filePath(scene.name + QStringLiteral(".png"));
    if (!staged.window()->grabWindow().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Has to precede the application object, which picks its platform plugin when constructed;
    // this overrides a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    loadApplicationFonts();
    // There are no options: a word with a leading dash is a mistake, not a folder to fill.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: velmarisa_screenshots OUTPUT_DIR [SCENE...]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const QList<Scene> scenes = registeredScenes();
    QStringList wanted;
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        // Names are all checked before the folder is made, so one unknown name ends the run with
        // nothing rendered.
        if (std::none_of(scenes.cbegin(), scenes.cend(),
                         [&](const Scene& scene) { return scene.name == name; })) {
            std::fprintf(stderr, "no scene named %s\n", qPrintable(name));
            return 2;
        }
        wanted.append(name);
    }
    QDir().mkpath(directory);

    int failures = 0;
    // Runs in registration order, whatever the argument order, and a name given twice renders
    // once. A failed scene does not stop the later ones.
    for (const Scene& scene : scenes) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name))
            continue;
        if (!render(scene, directory))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
