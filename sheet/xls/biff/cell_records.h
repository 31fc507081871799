#pragma once
// Encodings of single cell values: RK numbers, formula results, and text
// records that go on in CONTINUE records.
#include <cstdint>
#include <optional>

#include "biff_string.h"
#include "record_stream.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

// The 30-bit RK form of a number when it holds the number exactly.
std::optional<std::uint32_t> EncodeRk(double value);

// The 8 bytes of a FORMULA record's cached result. Text results other than
// "" are followed by a STRING record (`needsString`).
struct FormulaResult {
    std::uint8_t bytes[8] = {};
    bool needsString = false;
};
FormulaResult EncodeFormulaResult(const Value& cached);

// A record holding one 16-bit-length text (STRING, for instance); a long text
// goes on in CONTINUE records, each beginning with the flags byte again.
void AddTextRecord(RecordStream& out, std::uint16_t id, const BiffString& text);

}  // namespace tarvo::sheet::xls::biff
