// The Windows system parameters for animations and high contrast, and the text size of the accessibility
// settings; read again whenever the system announces a change of its settings.
#include "system_accessibility.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <qt_windows.h>

namespace velmarisa {

namespace {

SystemAccessibilitySettings readSystemSettings() {
    SystemAccessibilitySettings settings;
    BOOL animations = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
        settings.reducedMotion = !animations;
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0))
        settings.highContrast = (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    // "Make text bigger": a percentage from 100 to 225; absent until the user first moves the slider.
    DWORD percent = 0;
    DWORD size = sizeof(percent);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility", L"TextScaleFactor",
                     RRF_RT_REG_DWORD, nullptr, &percent, &size) == ERROR_SUCCESS &&
        percent >= 100 && percent <= 225)
        settings.textScale = percent / 100.0;
    return settings;
}

// WM_SETTINGCHANGE reaches every top-level window, so one change may be seen several times; reporting the
// same settings again changes nothing.
class SettingChangeFilter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit SettingChangeFilter(SystemAccessibility* owner) : QObject(owner), m_owner(owner) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SettingChangeFilter() override {
        if (auto* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG") {
            const auto* msg = static_cast<const MSG*>(message);
            if (msg->message == WM_SETTINGCHANGE || msg->message == WM_THEMECHANGED)
                m_owner->report(readSystemSettings());
        }
        return false;
    }

private:
    SystemAccessibility* m_owner;
};

} // namespace

void SystemAccessibility::watchPlatform() {
    report(readSystemSettings());
    if (QCoreApplication::instance())
        new SettingChangeFilter(this);
    settle();
}

} // namespace velmarisa
