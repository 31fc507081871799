#include "tarvo/app/about_dialog.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "tarvo/app/artwork.h"

namespace tarvo::app {

CAboutDlg::CAboutDlg(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8("关于 TarvoReport")) {
    SetClientSize(ConvertDialogToPixels(wxSize(233, 60)));
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    // Child windows belong to the dialog and are freed with it.
    new wxStaticBitmap(this, wxID_STATIC, wxBitmap(DrawIconImage(32)), at(13, 17));
    new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(kAboutVersionText), at(47, 14), size(119, 8),
                     wxST_NO_AUTORESIZE);
    new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(kAboutSecondLine), at(48, 29), size(119, 8),
                     wxST_NO_AUTORESIZE);
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("确定(&O)"), at(172, 22), size(50, 16));
    ok->SetDefault();
    SetIcons(ProgramIcons());
}

}  // namespace tarvo::app
