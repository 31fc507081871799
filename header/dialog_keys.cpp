#include "tarvo/header/dialog_keys.h"

#include <wx/button.h>
#include <wx/toplevel.h>

namespace tarvo::header {

void EnterPressesDefaultButton(wxDialog& dialog, int defaultButtonId) {
    // The char hook sees a key before the focused control does, so the
    // control never gets to open its list.
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog, defaultButtonId](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
        wxWindow* focus = wxWindow::FindFocus();
        // A push button takes Enter itself, and so does a pop-up of a control
        // (the date picker's calendar, where Enter picks the day).
        if (!enter || event.HasAnyModifiers() || dynamic_cast<wxButton*>(focus) != nullptr ||
            (focus != nullptr && wxGetTopLevelParent(focus) != &dialog)) {
            event.Skip();
            return;
        }
        wxWindow* button = dialog.FindWindow(defaultButtonId);
        if (button == nullptr || !button->IsEnabled()) {
            event.Skip();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, defaultButtonId);
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    });
}

}  // namespace tarvo::header
