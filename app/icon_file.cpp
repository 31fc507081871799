#include "tarvo/app/icon_file.h"

#include <cstdint>

namespace tarvo::app {
namespace {

void Put16(std::vector<unsigned char>& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

// One image as the icon format stores it: a bitmap header of twice the
// height (colour rows, then mask rows), BGRA rows bottom-up, then the
// one-bit mask (set where the picture is transparent), rows padded to four bytes.
std::vector<unsigned char> IconImage(const wxImage& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int maskRowBytes = ((width + 31) / 32) * 4;
    std::vector<unsigned char> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height * 2));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, 0);   // no compression
    Put32(out, static_cast<std::uint32_t>(width * height * 4 + maskRowBytes * height));
    for (int unused = 0; unused < 4; ++unused)
        Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(image.GetBlue(x, y));
            out.push_back(image.GetGreen(x, y));
            out.push_back(image.GetRed(x, y));
            out.push_back(image.HasAlpha() ? image.GetAlpha(x, y) : 255);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<std::size_t>(maskRowBytes), 0);
        for (int x = 0; x < width; ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<unsigned char> IconFileBytes(const std::vector<wxImage>& images) {
    std::vector<std::vector<unsigned char>> bodies;
    for (const wxImage& image : images)
        bodies.push_back(IconImage(image));
    std::vector<unsigned char> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A size of 256 is written as 0.
        out.push_back(static_cast<unsigned char>(images[i].GetWidth() & 0xFF));
        out.push_back(static_cast<unsigned char>(images[i].GetHeight() & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace tarvo::app
