#include "tarvo/app/artwork.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace tarvo::app {
namespace {

struct Rgb {
    unsigned char r, g, b;
};

void Fill(wxImage& image, int x0, int y0, int x1, int y1, Rgb c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.GetWidth());
    y1 = std::min(y1, image.GetHeight());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            image.SetRGB(x, y, c.r, c.g, c.b);
            image.SetAlpha(x, y, 255);
        }
    }
}

}  // namespace

wxImage DrawIconImage(int size) {
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.SetAlpha(x, y, 0);
    }
    const double u = size / 16.0;
    auto px = [u](double v) { return static_cast<int>(std::lround(v * u)); };
    // Rounded blue tile.
    const Rgb tile{0x1f, 0x5f, 0x9f};
    Fill(image, px(1), px(1), px(15), px(15), tile);
    // Line of sight across the tile.
    Fill(image, px(2), px(7), px(14), px(8), Rgb{0xff, 0xd4, 0x3b});
    // The staff: white with red marks, standing on the right.
    Fill(image, px(9), px(2), px(12), px(14), Rgb{0xff, 0xff, 0xff});
    for (int mark = 0; mark < 4; ++mark) {
        Fill(image, px(9), px(3 + 3 * mark), px(11), px(4 + 3 * mark), Rgb{0xd0, 0x20, 0x20});
    }
    // The level on its tripod, on the left.
    Fill(image, px(3), px(5), px(7), px(8), Rgb{0xe8, 0xe8, 0xe8});
    Fill(image, px(4), px(8), px(5), px(14), Rgb{0xe8, 0xe8, 0xe8});
    Fill(image, px(5), px(8), px(6), px(14), Rgb{0xe8, 0xe8, 0xe8});
    return image;
}

wxIconBundle ProgramIcons() {
    wxIconBundle bundle;
    for (int size : {16, 32, 48, 64}) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(DrawIconImage(size)));
        bundle.AddIcon(icon);
    }
    return bundle;
}

wxBitmap DrawBanner(const wxSize& size) {
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    // Sky-to-ground gradient with a horizon line where the level sights.
    dc.GradientFillLinear(wxRect(size), wxColour(0x1f, 0x5f, 0x9f), wxColour(0x8f, 0xc3, 0xe8),
                          wxSOUTH);
    dc.SetPen(wxPen(wxColour(0xff, 0xd4, 0x3b), 2));
    dc.DrawLine(0, size.y * 3 / 4, size.x, size.y * 3 / 4);
    dc.DrawBitmap(wxBitmap(DrawIconImage(size.y * 3 / 4)), size.y / 8, size.y / 8, true);
    dc.SetTextForeground(*wxWHITE);
    // The dialogs' own face, which shows Chinese: a font made without a face
    // is, on Windows, one that has no Chinese glyphs.
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    wxFont font = wxFont(wxFontInfo(14).Bold().FaceName(face));
    dc.SetFont(font);
    dc.DrawText(wxString::FromUTF8("水准等级测量报表输出程序"), size.y, size.y / 6);
    dc.SetFont(wxFont(wxFontInfo(9).FaceName(face)));
    dc.DrawText("TarvoReport 3.3", size.y, size.y / 6 + font.GetPixelSize().y + size.y / 8);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace tarvo::app
