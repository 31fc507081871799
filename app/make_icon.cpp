// Writes the program icon as a PNG file: tarvo-make-icon PATH SIZE.
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tarvo/app/artwork.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarvo-make-icon PATH SIZE\n");
        return 2;
    }
    wxInitializer initializer;
    wxInitAllImageHandlers();
    const std::filesystem::path path = argv[1];
    std::filesystem::create_directories(path.parent_path());
    const wxImage image = tarvo::app::DrawIconImage(std::atoi(argv[2]));
    return image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG) ? 0 : 1;
}
