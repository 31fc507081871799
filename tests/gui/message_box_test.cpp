// The message boxes of the report command: an OK button and the icon each
// message asks for, none where it asks for none. Windows draws that icon; GTK
// keeps its native dialog, which draws none by design.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "tarvo/app/gui_prompts.h"

TEST(MessageBox, EachMessageGetsTheIconItAsksForAndAnOkButton) {
    using tarvo::reports::MessageIcon;
    const struct {
        MessageIcon icon;
        long shown;
    } cases[] = {
        {MessageIcon::None, wxICON_NONE},         {MessageIcon::Information, wxICON_INFORMATION},
        {MessageIcon::Warning, wxICON_WARNING},   {MessageIcon::Error, wxICON_ERROR},
        {MessageIcon::Question, wxICON_QUESTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        wxMessageDialog box(nullptr, wxString::FromUTF8("报表生成完毕！"), "TarvoReport",
                            tarvo::app::MessageBoxStyle(c.icon));
        EXPECT_EQ(box.GetEffectiveIcon(), c.shown);
        EXPECT_EQ(box.GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO), wxOK);
    }
}
