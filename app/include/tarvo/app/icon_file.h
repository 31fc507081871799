#pragma once
// The program icon as a Windows icon file (.ico): one 32-bit image with its
// transparency per size, for the icon resource of the Windows program.
#include <wx/image.h>

#include <vector>

namespace tarvo::app {

// The bytes of an .ico file holding `images` (square, at most 256 pixels).
std::vector<unsigned char> IconFileBytes(const std::vector<wxImage>& images);

}  // namespace tarvo::app
