// Desktops without a system share sheet: the clipboard.
#include "share_sheet.h"

namespace velmarisa {

std::shared_ptr<ShareSheet> ShareSheet::platform() {
    return std::make_shared<ClipboardShareSheet>();
}

} // namespace velmarisa
