// Windows: the system's share sheet for the window in front, the clipboard where there is none (before
// Windows 10, or with no window of ours).
#include "share_sheet.h"
#include "system_share_sheet.h"

#include <QGuiApplication>
#include <QWindow>

namespace velmarisa {

namespace {

class WindowsShareSheet final : public ShareSheet {
public:
    Outcome share(const QString& text) override {
        QWindow* window = QGuiApplication::focusWindow();
        if (!window && !QGuiApplication::topLevelWindows().isEmpty())
            window = QGuiApplication::topLevelWindows().constFirst();
        if (window && win32::showSystemShareSheet(reinterpret_cast<HWND>(window->winId()), L"Велмариса",
                                                  text.toStdWString()))
            return Outcome::shown;
        return m_clipboard.share(text);
    }

private:
    ClipboardShareSheet m_clipboard;
};

} // namespace

std::shared_ptr<ShareSheet> ShareSheet::platform() {
    return std::make_shared<WindowsShareSheet>();
}

} // namespace velmarisa
