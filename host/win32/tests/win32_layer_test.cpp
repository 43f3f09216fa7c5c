// The host's Win32 layer on a real (wine's) window manager, registry and resources. Run with the DPI that
// the system is set to: win32_layer_test <dpi>. Prints every failed check; exits 1 when one fails.
#include "com_apartment.h"
#include "program_icon.h"
#include "system_share_sheet.h"
#include "title_bar_theme.h"
#include "window_placement.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace velmarisa::win32;

namespace {

// Raised only by check(); main turns it into the closing verdict and the exit status.
int failures = 0;

// A failure is counted and printed but does not stop the run, so one run reports them all. A
// caller that needs the checked thing afterwards has to test it again and return.
void check(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s %s\n", what, detail.c_str());
    }
}

std::string describe(const WindowRect& r) {
    // Four ints of at most 11 characters, 8 characters of punctuation and the terminator make 53,
    // which fits.
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) %d x %d", r.x, r.y, r.width, r.height);
    return text;
}

std::string utf8(std::wstring_view text) {
    // The first call has no buffer and only measures; the second fills the string made at that
    // size. The length is passed explicitly, so no terminator is counted. Empty text measures 0
    // and gives an empty string.
    std::string out(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr,
                        nullptr);
    return out;
}

// What the title bar was told, through the injected setter.
std::vector<std::pair<DWORD, BOOL>> attributesSet;

// Has the signature of WindowAttributeSetter. The value is copied out during the call because the
// pointer refers to a local variable of applyTitleBarTheme.
HRESULT WINAPI recordAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
    if (size == sizeof(BOOL))
        attributesSet.emplace_back(attribute, *static_cast<const BOOL*>(value));
    return S_OK;
}

// The test window follows the app mode as the host's window does, telling the recorder.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This runs for every message the window gets, so the recorder may already hold entries when a
    // test begins; tests clear it before each step they measure.
    followTitleBarTheme(window, message, &recordAttribute);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Made without WS_VISIBLE, so the window stays hidden while its rectangle, messages and icons are
// tested. Null when creation fails, which main checks.
HWND makeWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VelmarisaLayerTest";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"Велмариса", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
}

void scalesTheLogicalRectangle() {
    struct Case {
        UINT dpi;
        WindowRect expected;
    };
    // The 120 DPI case pins the rounding: 10 * 120 / 96 = 12.5 becomes 13 and 1366 * 120 / 96 =
    // 1707.5 becomes 1708, while 820 gives exactly 1025. The other cases come out whole.
    for (const Case& c : {Case{96, {10, 10, 1366, 820}}, Case{120, {13, 13, 1708, 1025}},
                          Case{144, {15, 15, 2049, 1230}}, Case{192, {20, 20, 2732, 1640}}}) {
        const WindowRect actual = scaledWindowRect(kWindowOrigin, kWindowSize, c.dpi);
        check(actual == c.expected, "scaled rectangle at dpi",
              std::to_string(c.dpi) + ": " + describe(actual));
    }
}

void isPerMonitorAwareByItsManifest() {
    // Wine reports the manifest's PerMonitorV2 as per-monitor awareness without v2's own context, so the
    // awareness is checked here and the version in the manifest's text.
    check(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) ==
              DPI_AWARENESS_PER_MONITOR_AWARE,
          "the process is per-monitor DPI aware");
    const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    // check() only records the absence; the return below keeps the null handle away from
    // LoadResource.
    check(resource != nullptr, "the manifest is a resource");
    if (!resource)
        return;
    // Resource data has no terminator, so the length comes from SizeofResource. The view points
    // into the loaded module and needs no release.
    const std::string_view manifest(static_cast<const char*>(LockResource(LoadResource(nullptr, resource))),
                                    SizeofResource(nullptr, resource));
    // A plain text search, so spelling counts: the bracket and the comma around PerMonitorV2
    // demand that it stands first in the list with a fallback after it.
    for (const char* part :
         {"<dpiAwareness", ">PerMonitorV2,", "level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        check(manifest.find(part) != std::string_view::npos, "the manifest declares", part);
}

void placesTheWindowAtTheSystemDpi(HWND window, UINT expectedDpi) {
    // The expected DPI comes from the command line, so the monitor nearest the origin has to run
    // at the DPI the caller named.
    check(dpiNearest(kWindowOrigin) == expectedDpi, "dpi nearest the origin",
          std::to_string(dpiNearest(kWindowOrigin)));
    check(placeWindow(window), "placeWindow succeeds");
    RECT rect{};
    GetWindowRect(window, &rect);
    // GetWindowRect gives edges, while WindowRect holds a size. At 120 DPI, left 13 and right 1721
    // make a width of 1708.
    const WindowRect actual{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    check(actual == scaledWindowRect(kWindowOrigin, kWindowSize, expectedDpi), "window rectangle",
          describe(actual));
}

// Works on the current user's real registry value, because the reader under test takes no other
// source. The last case deletes the value, so it is absent on return.
void followsTheUsersAppMode(HWND window) {
    constexpr auto key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    struct Case {
        const char* name;
        std::optional<DWORD> stored;
        std::vector<std::pair<DWORD, BOOL>> expected;
    };
    // The expected list holds the setter calls in order. The stored choice means light and the
    // attribute means dark, so 0 expects TRUE and 1 expects FALSE; an empty list means the setter
    // is not called at all.
    const Case cases[] = {
        {"dark app mode (0)", DWORD{0}, {{kImmersiveDarkModeAttribute, TRUE}}},
        {"light app mode (1)", DWORD{1}, {{kImmersiveDarkModeAttribute, FALSE}}},
        {"no app mode stored", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        if (c.stored) {
            const DWORD value = *c.stored;
            RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
        }
        // Compares optionals, so a missing value must read as nothing and not as 0, which would
        // mean dark.
        check(readAppsUseLightTheme() == c.stored, "reads the app mode", c.name);
        attributesSet.clear();
        applyTitleBarTheme(window, &recordAttribute);
        check(attributesSet == c.expected, "title-bar attribute at creation for", c.name);
        // The open window follows a switch of the app mode, reported as a colourisation change.
        attributesSet.clear();
        // The window belongs to this thread, so SendMessageW runs windowProcedure before it
        // returns and the recorder is complete for the next check.
        SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        check(attributesSet == c.expected, "title-bar attribute after a colourisation change for", c.name);
        attributesSet.clear();
        SendMessageW(window, WM_SETTINGCHANGE, 0, 0);
        check(attributesSet.empty(), "other messages leave the title bar alone with", c.name);
    }
    // The real setter accepts the attribute (the window manager draws it where it has a title bar to draw).
    const BOOL dark = TRUE;
    // The recorder answers S_OK to everything, so this is the one place where the test calls the
    // real setter.
    check(SUCCEEDED(DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof dark)),
          "the window manager accepts the dark-mode attribute");
}

// Strings in a version record are filed under a language and code page, so the first Translation
// pair is read first and then built into the path: 0x0409 and 0x04b0 give
// \StringFileInfo\040904b0\ProductName. Returns an empty string when either lookup fails.
std::wstring versionString(const std::vector<char>& record, const wchar_t* name) {
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &size) ||
        size < sizeof(Translation))
        return {};
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
             name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(record.data(), path, reinterpret_cast<void**>(&value), &size) || size == 0)
        return {};
    // For a string the size counts characters including the terminator, which is dropped here.
    // Size 0 was turned away above, so the subtraction cannot wrap around.
    return std::wstring(value, size - 1);
}

void carriesTheVersionRecord() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A program without a version record measures 0, which leaves the vector empty; the check
    // below then fails without asking for the data.
    std::vector<char> record(GetFileVersionInfoSizeW(program, nullptr));
    check(!record.empty() && GetFileVersionInfoW(program, 0, DWORD(record.size()), record.data()),
          "the version record is readable");
    if (record.empty())
        return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    check(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) && fixed,
          "fixed version");
    if (fixed) {
        // The version is four 16-bit numbers packed into two DWORDs: 0x00010002 and 0x00030004
        // read as 1.2.3+4.
        const auto text = [](DWORD ms, DWORD ls) {
            return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
                   std::to_string(HIWORD(ls)) + "+" + std::to_string(LOWORD(ls));
        };
        check(text(fixed->dwFileVersionMS, fixed->dwFileVersionLS) == EXPECTED_VERSION_TEXT, "file version",
              text(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
        check(text(fixed->dwProductVersionMS, fixed->dwProductVersionLS) == EXPECTED_VERSION_TEXT,
              "product version", text(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    }
    check(utf8(versionString(record, L"ProductName")) == "Велмариса", "product name",
          utf8(versionString(record, L"ProductName")));
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"})
        check(utf8(versionString(record, name)) == EXPECTED_VERSION_TEXT, "version text",
              utf8(name) + " = " + utf8(versionString(record, name)));
}

void carriesTheProgramIcon(HWND window) {
    // Looked up apart from loading, so the output tells a missing resource from one that does not
    // load.
    check(FindResourceW(nullptr, MAKEINTRESOURCEW(kProgramIconId), RT_GROUP_ICON) != nullptr,
          "icon group 101");
    check(loadProgramIcon(false) != nullptr && loadProgramIcon(true) != nullptr,
          "icon 101 loads at both sizes");
    setProgramIcon(window);
    // windowProcedure passes these messages on to DefWindowProcW, which returns the handles that
    // WM_SETICON stored; 0 would mean that none was set.
    check(SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0 &&
              SendMessageW(window, WM_GETICON, ICON_SMALL, 0) != 0,
          "the window shows the program icon");
}

// A null window has to be reported as false.
void refusesToShareWithoutAWindow() {
    check(!showSystemShareSheet(nullptr, L"Велмариса", L"текст"), "no share sheet without a window");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: win32_layer_test <dpi the system is set to>\n");
        // Status 2 tells wrong usage from a failed check, which gives 1.
        return 2;
    }
    // Text that is not a number gives 0. dpiNearest never returns 0, so the placement checks then
    // fail.
    const UINT expectedDpi = UINT(std::strtoul(argv[1], nullptr, 10));
    // Lives until main returns, so COM stays initialised until after the window is destroyed.
    const ComApartment com;

    // These four need no window and run even if none can be made; the three below share one
    // window.
    scalesTheLogicalRectangle();
    refusesToShareWithoutAWindow();
    isPerMonitorAwareByItsManifest();
    carriesTheVersionRecord();
    const HWND window = makeWindow();
    check(window != nullptr, "a window can be made");
    if (window) {
        placesTheWindowAtTheSystemDpi(window, expectedDpi);
        followsTheUsersAppMode(window);
        carriesTheProgramIcon(window);
        DestroyWindow(window);
    }
    std::printf("%s at %u dpi: %d failed\n", failures ? "FAIL" : "PASS", expectedDpi, failures);
    return failures ? 1 : 0;
}
