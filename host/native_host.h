#pragma once

#include <memory>

class QQuickWindow;

namespace velmarisa {

// What the operating system adds to the toolkit's process and window. On Windows: the console of the
// program that started the player, COM on the UI thread, the window's first place scaled for its monitor,
// the title bar of the user's app mode, the program icon, and a window that appears with its first frame.
// Elsewhere the toolkit's own window as it is.
class NativeHost {
public:
    // Made before the toolkit's application object, destroyed after it.
    NativeHost();
    ~NativeHost();
    NativeHost(const NativeHost&) = delete;
    NativeHost& operator=(const NativeHost&) = delete;

    // Prepares the window before it is first shown; the window must outlive this object's use of it.
    void adoptWindow(QQuickWindow& window);

private:
    struct Platform;
    std::unique_ptr<Platform> m_platform;
};

} // namespace velmarisa
