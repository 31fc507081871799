#include "biff_builder.h"

#include <bit>

namespace tarvo::test {

Out& Out::f64(double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
}

Out& Out::chars(std::u16string_view s, bool wide) {
    for (char16_t c : s)
        wide ? u16(c) : u8(c);
    return *this;
}

namespace {
bool NeedsWide(std::u16string_view s) {
    for (char16_t c : s)
        if (c > 0xFF)
            return true;
    return false;
}
}  // namespace

Out& Out::str8(std::u16string_view s) {
    bool wide = NeedsWide(s);
    return u8(static_cast<unsigned>(s.size())).u8(wide ? 1 : 0).chars(s, wide);
}
Out& Out::str16(std::u16string_view s) {
    bool wide = NeedsWide(s);
    return u16(static_cast<unsigned>(s.size())).u8(wide ? 1 : 0).chars(s, wide);
}

Bytes Record(std::uint16_t id, const Bytes& body) {
    Out o;
    o.u16(id).u16(static_cast<unsigned>(body.size())).raw(body);
    return o.b;
}

Bytes XfBody(std::uint16_t font, std::uint16_t format, bool style, std::uint8_t alignment,
             std::uint32_t border1, std::uint32_t border2, std::uint16_t fill) {
    Out o;
    o.u16(font).u16(format).u16(style ? 0xFFF5 : 0x0001).u8(alignment).u8(0).u8(0).u8(0);
    o.u32(border1).u32(border2).u16(fill);
    return o.b;
}

Bytes NumberCell(int row, int col, double v, int xf) {
    Out o;
    o.u16(row).u16(col).u16(xf).f64(v);
    return Record(0x0203, o.b);
}

Bytes LabelSstCell(int row, int col, std::uint32_t index, int xf) {
    Out o;
    o.u16(row).u16(col).u16(xf).u32(index);
    return Record(0x00FD, o.b);
}

Bytes FormulaCell(int row, int col, const Bytes& rgce, double cached, bool textResult) {
    Out o;
    o.u16(row).u16(col).u16(15);
    if (textResult) {
        o.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u16(0xFFFF);
    } else {
        o.f64(cached);
    }
    o.u16(0).u32(0).u16(static_cast<unsigned>(rgce.size())).raw(rgce);
    return Record(0x0006, o.b);
}

Bytes MergedCells(const std::vector<Area>& areas) {
    Out o;
    o.u16(static_cast<unsigned>(areas.size()));
    for (const Area& a : areas)
        o.u16(a.firstRow).u16(a.lastRow).u16(a.firstColumn).u16(a.lastColumn);
    return Record(0x00E5, o.b);
}

namespace {
Bytes Bof(std::uint16_t version, std::uint16_t type) {
    Out o;
    o.u16(version).u16(type).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x0006);
    return Record(0x0809, o.b);
}
Bytes Font(std::u16string_view name, int height, bool bold) {
    Out o;
    o.u16(height).u16(0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(134).u8(0);
    o.str8(name);
    return Record(0x0031, o.b);
}
}  // namespace

Bytes Workbook(const std::vector<SheetSpec>& sheets, const Bytes& extraGlobals,
               const std::vector<Bytes>& extraXfs, std::uint16_t bofVersion) {
    Out g;
    g.raw(Bof(bofVersion, 0x0005));
    g.raw(Font(u"宋体", 240, false));
    for (int i = 0; i < 3; ++i)
        g.raw(Font(u"Arial", 200, false));
    g.raw(Font(u"黑体", 280, true));  // file font index 5
    for (int i = 0; i < 15; ++i)
        g.raw(Record(0x00E0, XfBody(0, 0, true, 0x20)));
    g.raw(Record(0x00E0, XfBody(0, 0, false, 0x20)));
    for (const Bytes& xf : extraXfs)
        g.raw(Record(0x00E0, xf));
    g.raw(extraGlobals);
    std::vector<std::size_t> offsetAt;
    for (const SheetSpec& s : sheets) {
        Out b;
        b.u32(0).u8(s.visibility).u8(s.type).str8(s.name);
        offsetAt.push_back(g.b.size() + 4);
        g.raw(Record(0x0085, b.b));
    }
    g.raw(Record(0x000A, {}));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        auto offset = static_cast<std::uint32_t>(g.b.size());
        for (int k = 0; k < 4; ++k)
            g.b[offsetAt[i] + k] = static_cast<std::uint8_t>(offset >> (8 * k));
        g.raw(Bof(bofVersion, sheets[i].bofType));
        g.raw(sheets[i].body);
        g.raw(Record(0x000A, {}));
    }
    return g.b;
}

namespace {
constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD,
                        kDifSect = 0xFFFFFFFC;
}

Bytes CompoundFile(const std::vector<StreamSpec>& streams, const ContainerOptions& options) {
    const std::size_t S = std::size_t{1} << options.sectorShift;
    // Mini stream and mini FAT.
    Bytes mini;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> starts(streams.size(), kEnd);
    std::vector<bool> inMini(streams.size(), false);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const Bytes& d = streams[i].data;
        if (!options.smallStreamsInMini || d.size() >= 4096 || d.empty())
            continue;
        inMini[i] = true;
        std::size_t n = (d.size() + 63) / 64;
        starts[i] = static_cast<std::uint32_t>(miniFat.size());
        for (std::size_t k = 0; k < n; ++k)
            miniFat.push_back(k + 1 < n ? static_cast<std::uint32_t>(miniFat.size() + 1) : kEnd);
        mini.insert(mini.end(), d.begin(), d.end());
        mini.resize(miniFat.size() * 64, 0);
    }
    Out miniFatBytes;
    for (auto v : miniFat)
        miniFatBytes.u32(v);

    // Blobs that take regular sectors: directory, mini FAT, mini stream, streams.
    struct Blob {
        Bytes data;
        std::uint32_t first = kEnd;
    };
    std::vector<Blob> blobs;
    blobs.push_back({});  // directory, filled below once starts are known
    blobs.push_back({miniFatBytes.b});
    blobs.push_back({mini});
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (!inMini[i])
            blobs.push_back({streams[i].data});
    const std::size_t dirBytes = (streams.size() + 1) * 128;
    auto sectorsOf = [&](std::size_t bytes) { return (bytes + S - 1) / S; };

    std::size_t content = sectorsOf(dirBytes);
    for (std::size_t b = 1; b < blobs.size(); ++b)
        content += sectorsOf(blobs[b].data.size());
    std::size_t fat = 1, difat = 0;
    for (;;) {
        std::size_t total = content + fat + difat;
        std::size_t needFat = (total * 4 + S - 1) / S;
        std::size_t needDifat = needFat > 109 ? (needFat - 109 + S / 4 - 2) / (S / 4 - 1) : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const std::size_t total = content + fat + difat;
    std::vector<std::uint32_t> table(fat * S / 4, kFree);
    std::uint32_t next = 0;
    auto place = [&](std::size_t bytes) {
        std::size_t n = sectorsOf(bytes);
        if (n == 0)
            return kEnd;
        std::uint32_t first = next;
        for (std::size_t k = 0; k < n; ++k, ++next)
            table[next] = k + 1 < n ? next + 1 : kEnd;
        return first;
    };
    blobs[0].first = place(dirBytes);
    for (std::size_t b = 1; b < blobs.size(); ++b)
        blobs[b].first = place(blobs[b].data.size());
    std::vector<std::uint32_t> fatIds, difatIds;
    for (std::size_t k = 0; k < fat; ++k, ++next) {
        table[next] = kFatSect;
        fatIds.push_back(next);
    }
    for (std::size_t k = 0; k < difat; ++k, ++next) {
        table[next] = kDifSect;
        difatIds.push_back(next);
    }
    std::size_t regular = 3;
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (!inMini[i])
            starts[i] = blobs[regular++].first;

    // Directory: the root, then one entry per stream, chained as right siblings.
    Out dir;
    auto entry = [&](std::u16string_view name, int type, std::uint32_t right, std::uint32_t child,
                     std::uint32_t start, std::uint64_t size) {
        Out e;
        e.chars(name, true);
        for (std::size_t k = name.size(); k < 32; ++k)
            e.u16(0);
        e.u16(static_cast<unsigned>((name.size() + 1) * 2)).u8(type).u8(1);
        e.u32(kFree).u32(right).u32(child);
        for (int k = 0; k < 16 + 4 + 16; ++k)
            e.u8(0);
        e.u32(start)
            .u32(static_cast<std::uint32_t>(size))
            .u32(static_cast<std::uint32_t>(size >> 32));
        dir.raw(e.b);
    };
    entry(u"Root Entry", 5, kFree, streams.empty() ? kFree : 1, blobs[2].first, mini.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        entry(streams[i].name, 2,
              i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree, kFree, starts[i],
              streams[i].data.size());
    }
    blobs[0].data = dir.b;

    Out h;
    static const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (auto c : sig)
        h.u8(c);
    for (int k = 0; k < 16; ++k)
        h.u8(0);
    h.u16(0x3E).u16(options.sectorShift == 12 ? 4 : 3).u16(0xFFFE).u16(options.sectorShift).u16(6);
    for (int k = 0; k < 6; ++k)
        h.u8(0);
    h.u32(options.sectorShift == 12 ? static_cast<std::uint32_t>(sectorsOf(dirBytes)) : 0);
    h.u32(static_cast<std::uint32_t>(fat)).u32(blobs[0].first).u32(0).u32(4096);
    h.u32(blobs[1].first).u32(static_cast<std::uint32_t>(sectorsOf(blobs[1].data.size())));
    h.u32(difat ? difatIds[0] : kEnd).u32(static_cast<std::uint32_t>(difat));
    for (std::size_t k = 0; k < 109; ++k)
        h.u32(k < fatIds.size() ? fatIds[k] : kFree);
    h.b.resize(S, 0);

    Bytes file = h.b;
    file.resize(S * (total + 1), 0);
    auto sectorAt = [&](std::uint32_t id) { return (std::size_t{id} + 1) * S; };
    for (const Blob& b : blobs) {
        for (std::size_t k = 0; k < b.data.size(); ++k)
            file[sectorAt(b.first) + k] = b.data[k];
    }
    for (std::size_t k = 0; k < fat; ++k) {
        for (std::size_t e = 0; e < S / 4; ++e)
            PutU32(file, sectorAt(fatIds[k]) + 4 * e, table[k * S / 4 + e]);
    }
    std::size_t listed = 109;
    for (std::size_t d = 0; d < difat; ++d) {
        std::size_t at = sectorAt(difatIds[d]);
        for (std::size_t e = 0; e < S / 4 - 1; ++e, ++listed)
            PutU32(file, at + 4 * e, listed < fatIds.size() ? fatIds[listed] : kFree);
        PutU32(file, at + S - 4, d + 1 < difat ? difatIds[d + 1] : kEnd);
    }
    return file;
}

std::uint32_t HeaderU32(const Bytes& file, std::size_t offset) {
    return file[offset] | (file[offset + 1] << 8) | (file[offset + 2] << 16) |
           (static_cast<std::uint32_t>(file[offset + 3]) << 24);
}

void PutU32(Bytes& file, std::size_t offset, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        file[offset + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace tarvo::test
