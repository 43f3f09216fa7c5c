#pragma once

#include <QString>

#include <memory>

namespace velmarisa {

// Hands one text to the platform for sharing.
class ShareSheet {
public:
    enum class Outcome {
        // The system's share sheet took the text; nothing more to say.
        shown,
        // The text went to the clipboard; the screen says so.
        copied,
    };

    virtual ~ShareSheet() = default;
    virtual Outcome share(const QString& text) = 0;

    // The platform's way of sharing: the system's share sheet on Windows, the clipboard where the desktop
    // has no share sheet.
    [[nodiscard]] static std::shared_ptr<ShareSheet> platform();
};

// Puts the text on the system clipboard.
class ClipboardShareSheet final : public ShareSheet {
public:
    Outcome share(const QString& text) override;
};

} // namespace velmarisa
