#include "share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velmarisa {

ShareSheet::Outcome ClipboardShareSheet::share(const QString& text) {
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    return Outcome::copied;
}

std::shared_ptr<ShareSheet> ShareSheet::platform() {
    // The clipboard on every desktop until the Windows share sheet (DataTransferManager) is wired to the
    // host's window.
    return std::make_shared<ClipboardShareSheet>();
}

} // namespace velmarisa
