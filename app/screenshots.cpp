// Draws the program's dialogs to PNG files for the documentation:
// tarvo-screenshots FOLDER main|header|about|message. Run under a display
// (Xvfb; the Windows build under Wine, scripts/screenshots.sh --windows).
// "message" is the message that ends a report command, the system's own
// message box (Windows only).
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tarvo/app/about_dialog.h"
#include "tarvo/app/main_dialog.h"
#include "tarvo/header/stdation_info.h"
#include "tarvo/platform/utf8_path.h"

namespace {

using tarvo::platform::PathFromUtf8;
using tarvo::platform::Utf8FromPath;

class ScreenshotApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

// The screen's pixels of `frame` into a PNG file; a build without PNG
// support (the Windows one) writes a BMP file of the same name instead, for
// scripts/screenshots.sh to turn into PNG.
bool SaveScreen(const wxRect& frame, std::filesystem::path file) {
    wxBitmap bitmap(frame.GetSize());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, frame.width, frame.height, &screen, frame.x, frame.y);
    memory.SelectObject(wxNullBitmap);
    wxBitmapType type = wxBITMAP_TYPE_PNG;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        type = wxBITMAP_TYPE_BMP;
        file.replace_extension(".bmp");
    }
    return bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(Utf8FromPath(file)), type);
}

#ifndef __WXMSW__
void LetPaint(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Shows a window, lets it paint, and copies its on-screen pixels to a PNG.
bool Capture(wxTopLevelWindow& window, const std::filesystem::path& file) {
    window.CentreOnScreen();
    window.Show();
    window.Raise();
    LetPaint(50);
    const bool saved = SaveScreen(window.GetScreenRect(), file);
    window.Hide();
    LetPaint(20);
    return saved;
}

#else
// Shows a dialog modally, as the program does, and copies its client area
// once it has been up for a moment, untouched (no repaint asked for).
bool CaptureModal(wxDialog& dialog, const std::filesystem::path& file) {
    bool saved = false;
    dialog.CentreOnScreen();
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        saved =
            SaveScreen(wxRect(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize()), file);
        dialog.EndModal(wxID_CANCEL);
    });
    timer.StartOnce(2000);
    dialog.ShowModal();
    return saved;
}

#endif

// The Windows build's dialogs are drawn as the program shows them, modally:
// under Wine a dialog that is only shown while the program yields keeps its
// controls unpainted (black); in a modal loop they are painted at once.
bool Shoot(wxDialog& dialog, const std::filesystem::path& file) {
#ifdef __WXMSW__
    return CaptureModal(dialog, file);
#else
    return Capture(dialog, file);
#endif
}

#ifdef __WXMSW__
// The message box is the system's: it is found by its caption once up,
// copied, and closed with its OK button.
bool CaptureMessageBox(const std::filesystem::path& file) {
    bool saved = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        HWND box = ::FindWindowW(L"#32770", L"TarvoReport");
        if (!box)
            return;
        timer.Stop();
        RECT r{};
        ::GetClientRect(box, &r);
        POINT origin{0, 0};
        ::ClientToScreen(box, &origin);
        saved = SaveScreen(wxRect(origin.x, origin.y, r.right, r.bottom), file);
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    timer.Start(1500);
    wxMessageBox(wxString::FromUTF8("报表生成完毕！"), "TarvoReport", wxOK | wxICON_INFORMATION);
    return saved;
}
#endif

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ScreenshotApp);

int main(int argc, char** argv) {
    const std::string which = argc == 3 ? argv[2] : "";
    if (which != "main" && which != "header" && which != "about" && which != "message") {
        std::fprintf(stderr, "usage: tarvo-screenshots FOLDER main|header|about|message\n");
        return 2;
    }
    const std::filesystem::path folder = PathFromUtf8(argv[1]);
    std::filesystem::create_directories(folder);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxGetApp().CallOnInit();
    wxInitAllImageHandlers();
    bool ok = true;
    {
        // One dialog per run: the screen then holds nothing but that dialog.
        const auto settingsFile = folder / ("screenshot-settings-" + which + ".ini");
        auto store = tarvo::header::OpenProgramSettings(Utf8FromPath(settingsFile));
        if (which == "main") {
            tarvo::app::CTarvoReportDlg main(nullptr, *store);
#ifdef __WXMSW__
            const char* example = "D:\\测量\\2026-12-22 线路.tqr";
#else
            const char* example = "/home/测量/2026-12-22 线路.tqr";
#endif
            main.ShowMeasurementFile(example);
            ok = Shoot(main, folder / "main-dialog.png");
        } else if (which == "header") {
            tarvo::header::StdationInfo header(nullptr, *store, {});
            ok = Shoot(header, folder / "header-dialog.png");
        } else if (which == "about") {
            tarvo::app::CAboutDlg about(nullptr);
            ok = Shoot(about, folder / "about-box.png");
        } else {
#ifdef __WXMSW__
            ok = CaptureMessageBox(folder / "message-box.png");
#else
            std::fprintf(stderr, "tarvo-screenshots: the message box is drawn on Windows only\n");
            ok = false;
#endif
        }
        std::error_code ignored;
        std::filesystem::remove(settingsFile, ignored);
    }
    wxEntryCleanup();
    return ok ? 0 : 1;
}
