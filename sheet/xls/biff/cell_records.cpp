#include "cell_records.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "record_ids.h"

namespace tarvo::sheet::xls::biff {
namespace {

constexpr double kMinRkInt = -(1 << 29);
constexpr double kMaxRkInt = (1 << 29) - 1;

bool IsRkInteger(double v) {
    return v == std::floor(v) && v >= kMinRkInt && v <= kMaxRkInt;
}

// The top 30 bits of a double, when its low 34 bits are zero.
std::optional<std::uint32_t> TruncatedDouble(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    if ((bits & 0x3FFFFFFFFull) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(bits >> 32);
}

}  // namespace

std::optional<std::uint32_t> EncodeRk(double v) {
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    // Readers decode the integer or truncated double, then divide by 100 when
    // bit 0 is set; only a form that decodes to exactly `v` is used.
    if (IsRkInteger(v) && !(v == 0 && std::signbit(v))) {
        return (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 0x2;
    }
    if (auto t = TruncatedDouble(v)) {
        return *t;
    }
    const double hundred = v * 100;
    if (IsRkInteger(hundred) && hundred / 100 == v) {
        return (static_cast<std::uint32_t>(static_cast<std::int32_t>(hundred)) << 2) | 0x3;
    }
    if (auto t = TruncatedDouble(hundred)) {
        if (std::bit_cast<double>(static_cast<std::uint64_t>(*t) << 32) / 100 == v) {
            return *t | 0x1;
        }
    }
    return std::nullopt;
}

FormulaResult EncodeFormulaResult(const Value& cached) {
    FormulaResult r;
    auto special = [&r](std::uint8_t type, std::uint8_t value) {
        r.bytes[0] = type;
        r.bytes[2] = value;
        r.bytes[6] = 0xFF;
        r.bytes[7] = 0xFF;
    };
    if (const auto* d = std::get_if<double>(&cached)) {
        if (!std::isfinite(*d)) {
            special(0x02, static_cast<std::uint8_t>(ErrorValue::Num));
            return r;
        }
        const auto bits = std::bit_cast<std::uint64_t>(*d);
        for (int i = 0; i < 8; ++i) {
            r.bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    } else if (const auto* s = std::get_if<std::string>(&cached)) {
        special(s->empty() ? 0x03 : 0x00, 0);
        r.needsString = !s->empty();
    } else if (const auto* b = std::get_if<bool>(&cached)) {
        special(0x01, *b ? 1 : 0);
    } else if (const auto* e = std::get_if<ErrorValue>(&cached)) {
        special(0x02, static_cast<std::uint8_t>(*e));
    } else {
        special(0x03, 0);  // no value: an empty text
    }
    return r;
}

void AddTextRecord(RecordStream& out, std::uint16_t id, const BiffString& text) {
    ByteWriter piece;
    piece.U16(static_cast<std::uint16_t>(text.units.size()));
    piece.U8(text.Flags());
    const std::size_t unit = text.wide ? 2 : 1;
    std::size_t done = 0;
    for (;;) {
        const std::size_t n =
            std::min((kMaxRecordData - piece.Size()) / unit, text.units.size() - done);
        WriteChars(piece, text, done, n);
        done += n;
        out.Add(id, piece);
        if (done == text.units.size()) {
            return;
        }
        piece = ByteWriter{};
        piece.U8(text.Flags());
        id = record::kContinue;
    }
}

}  // namespace tarvo::sheet::xls::biff
