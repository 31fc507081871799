#include "tarvo/app/about_dialog.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "tarvo/app/artwork.h"

namespace tarvo::app {

CAboutDlg::CAboutDlg(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8("关于 TarvoReport")) {
    SetClientSize(ConvertDialogToPixels(wxSize(233, 60)));
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    // Child windows belong to the dialog and are freed with it.
    new wxStaticBitmap(this, wxID_STATIC, wxBitmap(DrawIconImage(32)), at(13, 17));
    auto* version =
        new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(kAboutVersionText), at(47, 14));
    auto* second =
        new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(kAboutSecondLine), at(48, 29));
    auto* ok =
        new wxButton(this, wxID_OK, wxString::FromUTF8("确定(&O)"), at(172, 22), size(50, 16));
    ok->SetDefault();
    // A desktop font wider than the one the layout was drawn for would push
    // the texts under the button: then the button and the box move right.
    const int textRight = std::max(version->GetRect().GetRight(), second->GetRect().GetRight());
    const int overflow = textRight + ConvertDialogToPixels(wxSize(6, 0)).x - ok->GetPosition().x;
    if (overflow > 0) {
        ok->Move(ok->GetPosition().x + overflow, ok->GetPosition().y);
        SetClientSize(GetClientSize().x + overflow, GetClientSize().y);
    }
    SetIcons(ProgramIcons());
}

}  // namespace tarvo::app
