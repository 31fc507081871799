// Draws the program's dialogs to PNG files for the documentation:
// tarvo-screenshots FOLDER main|header|about. Run under a display (Xvfb in CI).
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tarvo/app/about_dialog.h"
#include "tarvo/app/main_dialog.h"
#include "tarvo/header/stdation_info.h"

namespace {

class ScreenshotApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

// Shows a window, lets it paint, and copies its on-screen pixels to a PNG.
bool Capture(wxTopLevelWindow& window, const std::filesystem::path& file) {
    window.CentreOnScreen();
    window.Show();
    window.Raise();
    for (int i = 0; i < 50; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const wxRect frame = window.GetScreenRect();
    wxBitmap bitmap(frame.GetSize());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, frame.width, frame.height, &screen, frame.x, frame.y);
    memory.SelectObject(wxNullBitmap);
    window.Hide();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ScreenshotApp);

int main(int argc, char** argv) {
    const std::string which = argc == 3 ? argv[2] : "";
    if (which != "main" && which != "header" && which != "about") {
        std::fprintf(stderr, "usage: tarvo-screenshots FOLDER main|header|about\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxGetApp().CallOnInit();
    wxInitAllImageHandlers();
    bool ok = true;
    {
        // One dialog per run: the screen then holds nothing but that dialog.
        const auto settingsFile = folder / ("screenshot-settings-" + which + ".ini");
        auto store = tarvo::header::OpenProgramSettings(settingsFile.string());
        if (which == "main") {
            tarvo::app::CTarvoReportDlg main(nullptr, *store);
            main.PathBox()->ChangeValue(wxString::FromUTF8("/home/测量/2026-12-22 线路.tqr"));
            ok = Capture(main, folder / "main-dialog.png");
        } else if (which == "header") {
            tarvo::header::StdationInfo header(nullptr, *store, {});
            ok = Capture(header, folder / "header-dialog.png");
        } else {
            tarvo::app::CAboutDlg about(nullptr);
            ok = Capture(about, folder / "about-box.png");
        }
        std::filesystem::remove(settingsFile);
    }
    wxEntryCleanup();
    return ok ? 0 : 1;
}
