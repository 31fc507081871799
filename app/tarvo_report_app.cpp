// The desktop program: sets the locale, opens the settings store and shows the
// main dialog modally; the program ends when the dialog closes.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/uilocale.h>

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
        // in-process engine itself needs no COM.
        const HRESULT com = ::CoInitialize(nullptr);
        if (com != S_OK) {
            wxMessageBox(wxString::FromUTF8("初始化COM支持库失败!"), "TarvoReport", wxOK);
        }
#endif
        {
            auto store = header::OpenProgramSettings();
            CTarvoReportDlg dialog(nullptr, *store);
            SetTopWindow(&dialog);
            dialog.ShowModal();
            SetTopWindow(nullptr);
        }
#ifdef __WXMSW__
        if (SUCCEEDED(com))
            ::CoUninitialize();
#endif
        return false;  // no message loop of our own: the program ends here
    }
};

}  // namespace tarvo::app

wxIMPLEMENT_APP(tarvo::app::CTarvoReportApp);
