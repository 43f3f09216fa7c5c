/*
 * Shares a text by putting it on the application's clipboard, replacing what was there.
 */
#include "share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velmarisa {

ShareSheet::Outcome ClipboardShareSheet::share(const QString& text) {
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    return Outcome::copied;
}

} // namespace velmarisa
