#pragma once
// The program's own artwork, drawn in code: the banner of the main dialog and
// the icon (a leveling staff in front of a level's line of sight).
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

namespace tarvo::app {

wxImage DrawIconImage(int size);          // square icon, any size
wxIconBundle ProgramIcons();              // 16, 32, 48 and 64 pixel icons
wxBitmap DrawBanner(const wxSize& size);  // the banner of the main dialog

}  // namespace tarvo::app
