// Windows: Qt owns the window and the message loop; the Win32 layer does what Qt does not.
#include "native_host.h"

#include "com_apartment.h"
#include "console.h"
#include "program_icon.h"
#include "title_bar_theme.h"
#include "window_cloak.h"
#include "window_placement.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QQuickWindow>

#include <windows.h>

namespace velmarisa {

namespace {

// Follows the user's switch between light and dark app mode while the window is open.
class TitleBarThemeFilter final : public QAbstractNativeEventFilter {
public:
    explicit TitleBarThemeFilter(HWND window) : m_window(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (eventType == "windows_generic_MSG" && msg->hwnd == m_window)
            win32::followTitleBarTheme(m_window, msg->message);
        // Qt handles the message as well.
        return false;
    }

private:
    HWND m_window;
};

} // namespace

struct NativeHost::Platform {
    win32::ComApartment com;
    std::unique_ptr<TitleBarThemeFilter> titleBarTheme;
};

NativeHost::NativeHost() {
    // Before anything writes: the streams are reopened on the console.
    win32::attachConsole();
    m_platform = std::make_unique<Platform>();
}

NativeHost::~NativeHost() = default;

void NativeHost::adoptWindow(QQuickWindow& window) {
    // The window is shown by the event loop after start-up; its native window exists from here on,
    // hidden. Qt itself keeps it per-monitor DPI aware (with the manifest) and follows the rectangle
    // the system suggests when the window moves to a monitor of another DPI.
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    win32::setCloaked(hwnd, true);
    win32::placeWindow(hwnd);
    win32::applyTitleBarTheme(hwnd);
    win32::setProgramIcon(hwnd);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [hwnd] { win32::setCloaked(hwnd, false); },
        Qt::SingleShotConnection);

    m_platform->titleBarTheme = std::make_unique<TitleBarThemeFilter>(hwnd);
    QGuiApplication::instance()->installNativeEventFilter(m_platform->titleBarTheme.get());
}

} // namespace velmarisa
