// The desktop program: sets the locale, opens the settings store and shows the
// main dialog modally; the program ends, with exit status 0, when the dialog
// closes. A measurement file given as the first argument goes into the path box.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/uilocale.h>

#include <string>

#ifdef __WXMSW__
#include <objbase.h>
#endif

#include "tarvo/app/main_dialog.h"

namespace tarvo::app {

class CTarvoReportApp : public wxApp {
  public:
    bool OnInit() override {
        wxUILocale::UseDefault();
#ifdef __WXMSW__
        // The program's Windows build keeps its start-up message; the
        // in-process engine itself needs no COM. wxWidgets has initialised
        // OLE on this thread already, so S_FALSE ("already initialised") is
        // the usual answer and no failure.
        com_ = ::CoInitialize(nullptr);
        if (FAILED(com_)) {
            wxMessageBox(wxString::FromUTF8("初始化COM支持库失败!"), "TarvoReport", wxOK);
        }
#endif
        return true;
    }

    // The modal main dialog is the whole program: no event loop of our own.
    int OnRun() override {
        auto store = header::OpenProgramSettings();
        CTarvoReportDlg dialog(nullptr, *store);
        // wxWidgets gives the arguments as wide text on every system (on
        // Windows read from the wide command line).
        if (argc > 1 && !argv[1].empty())
            dialog.ShowMeasurementFile(std::string(argv[1].utf8_str()));
        SetTopWindow(&dialog);
        dialog.ShowModal();
        SetTopWindow(nullptr);
        return 0;
    }

    int OnExit() override {
#ifdef __WXMSW__
        // Every successful CoInitialize, S_FALSE too, is balanced.
        if (SUCCEEDED(com_))
            ::CoUninitialize();
#endif
        return wxApp::OnExit();
    }

  private:
#ifdef __WXMSW__
    HRESULT com_ = E_FAIL;
#endif
};

}  // namespace tarvo::app

wxIMPLEMENT_APP(tarvo::app::CTarvoReportApp);
