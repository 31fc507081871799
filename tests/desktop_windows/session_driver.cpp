// Drives one session of the Windows desktop program the way a user would,
// through the windows it shows:
//
//   session_driver PROGRAM MEASUREMENT_FILE [--through-file-type]
//
// It checks that PROGRAM carries an icon and a manifest, starts it with the
// measurement file as its argument (or has the shell open the file, as a
// double-click in Explorer does, and checks that PROGRAM came up), and checks that the main dialog
// comes up with that path in its path box and no other window beside it (the COM start-up message
// would be one), and that the system menu's About command opens the About box. Then it picks the
// third layout, clears the check box, runs the report command, fills in the report header (observer
// "Driver 1") and confirms it, dismisses what comes after (the save dialog, then the message), and
// closes the main dialog. The program must end with status 0; the settings it leaves in the
// registry are checked by the caller. Exit status 0 when every step held, 1 with the failed step on
// standard error.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPathId = 1016;
constexpr int kLayoutId = 1017;
constexpr int kReportId = 1018;
constexpr int kOpenLastId = 1005;
constexpr int kObserverId = 1001;
constexpr UINT kAboutCommand = 16;
constexpr int kOkId = 5100;  // the OK button of the program's own dialogs
const wchar_t* const kMainCaption = L"TarvoReport - 水准等级测量报表输出程序 V3.3";
const wchar_t* const kAboutCaption = L"关于 TarvoReport";
const wchar_t* const kHeaderCaption = L"报表头";

[[noreturn]] void Fail(const std::string& step) {
    std::fprintf(stderr, "session_driver: %s\n", step.c_str());
    std::exit(1);
}

// The window's text asked of the window itself (GetWindowText would give an
// edit control's creation text when the window is another process's).
std::wstring Text(HWND window) {
    wchar_t buffer[1024] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK,
                          5000, &ignored);
    return buffer;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                          nullptr, nullptr);
    return out;
}

struct Search {
    DWORD process;
    std::vector<HWND> windows;
};

// The visible top-level windows of the program.
std::vector<HWND> ProgramWindows(DWORD process) {
    Search search{process, {}};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s->process && ::IsWindowVisible(window))
                s->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

// Waits up to `seconds` for a visible window of the program with the caption.
HWND WaitForWindow(DWORD process, const std::wstring& caption, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (HWND window : ProgramWindows(process)) {
            if (Text(window) == caption)
                return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

// Windows of the program other than `keep`, after they had a moment to come.
std::vector<HWND> OtherWindows(DWORD process, HWND keep) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::vector<HWND> others;
    for (HWND window : ProgramWindows(process)) {
        if (window != keep)
            others.push_back(window);
    }
    return others;
}

// Clicks the dialog's button of the control id: the dialog is told as by
// the button itself.
void Press(HWND dialog, int id) {
    HWND button = ::GetDlgItem(dialog, id);
    if (!button)
        Fail("no button " + std::to_string(id) + " in \"" + Utf8(Text(dialog)) + "\"");
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

// Starts the program with the measurement file as its argument, or has the
// shell open the file (the program must be the one that comes up).
HANDLE Start(const std::wstring& program, const std::wstring& measurement, bool throughFileType) {
    if (throughFileType) {
        SHELLEXECUTEINFOW open{};
        open.cbSize = sizeof open;
        open.fMask = SEE_MASK_NOCLOSEPROCESS;
        open.lpVerb = L"open";
        open.lpFile = measurement.c_str();
        open.nShow = SW_SHOWNORMAL;
        if (!::ShellExecuteExW(&open) || !open.hProcess)
            Fail("the shell opened the measurement file with no program");
        wchar_t image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (!::QueryFullProcessImageNameW(open.hProcess, 0, image, &size) ||
            ::lstrcmpiW(image, program.c_str()) != 0)
            Fail("the shell opened the measurement file with " + Utf8(image));
        return open.hProcess;
    }
    std::wstring commandLine = L"\"" + program + L"\" \"" + measurement + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &info))
        Fail("the program did not start");
    ::CloseHandle(info.hThread);
    return info.hProcess;
}

}  // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const bool throughFileType = argc == 4 && std::wstring(argv[3]) == L"--through-file-type";
    if (argc != 3 && !throughFileType) {
        std::fprintf(stderr,
                     "usage: session_driver PROGRAM MEASUREMENT_FILE [--through-file-type]\n");
        return 2;
    }
    const std::wstring program = argv[1];
    const std::wstring measurement = argv[2];

    // The program file itself: a GUI program with an icon for Explorer and
    // the manifest that asks for the common controls of version 6.
    if (::ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0) == 0)
        Fail("the program file has no icon");
    if (HMODULE image = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        const bool manifest =
            ::FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr;
        ::FreeLibrary(image);
        if (!manifest)
            Fail("the program file has no manifest");
    } else {
        Fail("the program file could not be read");
    }

    PROCESS_INFORMATION info{};
    info.hProcess = Start(program, measurement, throughFileType);
    info.dwProcessId = ::GetProcessId(info.hProcess);
    // The program ends with the driver should a step fail: it lives in a
    // job that is ended when the driver's handle to it closes.
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job ||
        !::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                   sizeof limits) ||
        !::AssignProcessToJobObject(job, info.hProcess))
        Fail("the program could not be put into a job");
    const DWORD process = info.dwProcessId;

    HWND main = WaitForWindow(process, kMainCaption, 60);
    if (!main)
        Fail("no main dialog within a minute");
    // Nothing but the main dialog: a start-up message would stand beside it.
    for (HWND other : OtherWindows(process, main))
        Fail("a window besides the main dialog at start: \"" + Utf8(Text(other)) + "\"");
    HWND pathBox = ::GetDlgItem(main, kPathId);
    if (!pathBox)
        Fail("the main dialog has no path box");
    const std::wstring path = Text(pathBox);
    if (path != measurement)
        Fail("the path box holds \"" + Utf8(path) + "\", not the program's argument");

    // The system menu's About item (the menu itself is looked at by the
    // dialog tests: Wine keeps a menu inside its process).
    ::PostMessageW(main, WM_SYSCOMMAND, kAboutCommand, 0);
    HWND about = WaitForWindow(process, kAboutCaption, 20);
    if (!about)
        Fail("the system menu's About item opened no About box");
    Press(about, kOkId);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (::IsWindow(about) && ::IsWindowVisible(about))
        Fail("the About box stayed open after OK");

    HWND layout = ::GetDlgItem(main, kLayoutId);
    ::SendMessageW(layout, CB_SETCURSEL, 2, 0);
    ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(kLayoutId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(layout));
    // A click on the check box (set by default) clears it.
    Press(main, kOpenLastId);

    Press(main, kReportId);
    HWND header = WaitForWindow(process, kHeaderCaption, 20);
    if (!header)
        Fail("the report command showed no header dialog");
    ::SetWindowTextW(::GetDlgItem(header, kObserverId), L"Driver 1");
    Press(header, kOkId);
    // What follows the header (a save dialog and a message for each run of
    // the file) is cancelled.
    // Done when nothing new has come for six seconds.
    for (int round = 0, quiet = 0; round < 60 && quiet < 4; ++round) {
        const std::vector<HWND> others = OtherWindows(process, main);
        quiet = others.empty() ? quiet + 1 : 0;
        for (HWND other : others) {
            if (other == header)
                Fail("the header dialog stayed open after OK");
            // Cancel where there is one (the save dialog), else OK (a message).
            Press(other, ::GetDlgItem(other, IDCANCEL) ? IDCANCEL : IDOK);
        }
    }
    std::string left;
    for (HWND other : OtherWindows(process, main)) {
        wchar_t kind[64] = {};
        ::GetClassNameW(other, kind, 64);
        left += " \"" + Utf8(Text(other)) + "\" (" + Utf8(kind) + ")";
        for (HWND c = ::GetWindow(other, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            left += " [" + std::to_string(::GetDlgCtrlID(c)) + " " + Utf8(Text(c)) + "]";
    }
    if (!left.empty())
        Fail("windows after the report command would not close:" + left);

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0)
        Fail("the program did not end after its main dialog closed");
    DWORD status = 1;
    ::GetExitCodeProcess(info.hProcess, &status);
    ::CloseHandle(info.hProcess);
    if (status != 0)
        Fail("the program ended with status " + std::to_string(status));
    std::printf("session_driver: session done\n");
    return 0;
}
