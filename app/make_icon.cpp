// Writes the program icon: tarvo-make-icon PATH SIZE for a PNG file of one
// size (the desktop's icon), tarvo-make-icon PATH.ico for a Windows icon
// file with the sizes of the window icons (the Windows program's resource).
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tarvo/app/artwork.h"
#include "tarvo/app/icon_file.h"
#include "tarvo/platform/utf8_path.h"

namespace {

bool WriteIconFile(const std::filesystem::path& path) {
    std::vector<wxImage> images;
    for (int size : {16, 32, 48, 64, 256})
        images.push_back(tarvo::app::DrawIconImage(size));
    const std::vector<unsigned char> bytes = tarvo::app::IconFileBytes(images);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string last = argc >= 2 ? argv[argc - 1] : "";
    const bool iconFile = argc == 2 && last.size() > 4 && last.substr(last.size() - 4) == ".ico";
    if (argc != 3 && !iconFile) {
        std::fprintf(stderr, "usage: tarvo-make-icon PATH SIZE | tarvo-make-icon PATH.ico\n");
        return 2;
    }
    wxInitializer initializer;
    wxInitAllImageHandlers();
    const std::filesystem::path path = tarvo::platform::PathFromUtf8(argv[1]);
    std::filesystem::create_directories(path.parent_path());
    if (iconFile)
        return WriteIconFile(path) ? 0 : 1;
    const wxImage image = tarvo::app::DrawIconImage(std::atoi(argv[2]));
    return image.SaveFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG) ? 0 : 1;
}
