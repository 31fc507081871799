#pragma once
// Enter as a Windows dialog takes it: wherever the focus is, Enter presses
// the dialog's default button, except on a push button, which Enter presses
// itself, and in a control's pop-up (the date picker's calendar), which takes
// it as its own. GTK would open a focused drop-down list instead, toggle a focused
// check box, or do nothing in an edit box.
#include <wx/dialog.h>

namespace tarvo::header {

// Makes Enter in `dialog` press the button with `defaultButtonId`.
void EnterPressesDefaultButton(wxDialog& dialog, int defaultButtonId);

}  // namespace tarvo::header
