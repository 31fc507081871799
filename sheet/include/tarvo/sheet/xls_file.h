#pragma once
// Reading and writing Excel 97-2003 .xls files (BIFF8 in a compound document).
// The container and the workbook content are separate layers below this one.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tarvo/sheet/model.h"

namespace tarvo::platform {
class JobPool;
}

namespace tarvo::sheet::xls {

// The whole .xls file for a workbook, in memory. Recalculates formulas first
// so every cached result is current. With a pool, the sheets are encoded on
// its workers (the same bytes); a pool must never be given from inside one of
// its own jobs (all its workers could be waiting on the save): there, pass none.
std::vector<std::uint8_t> EncodeWorkbook(WorkbookModel& book, platform::JobPool* pool = nullptr);

// Writes the file beside the target under a recognisable temporary name,
// flushes it to disk and renames it into place; any failure leaves an existing
// file untouched, removes the temporary file and throws SheetError naming the
// path. Stale temporary files of an earlier killed save are removed. A pool,
// as for EncodeWorkbook, encodes the sheets on its workers while the file is
// written in order.
void SaveWorkbookFile(WorkbookModel& book, const std::filesystem::path& path,
                      platform::JobPool* pool = nullptr);

// A workbook encoded ahead of its save: its Workbook stream and its own title
// (empty: the file is titled by its name when saved). Holds no reference to
// the model, which can go once this is made.
struct EncodedWorkbook {
    std::vector<std::uint8_t> stream;
    std::string title;
};

// Recalculates formulas and encodes the workbook for SaveEncodedWorkbook.
// Throws SheetError for a workbook the file cannot hold, as SaveWorkbookFile.
EncodedWorkbook EncodeWorkbookForSave(WorkbookModel& book);

// Saves an encoded workbook: byte for byte the file SaveWorkbookFile writes
// for the model it was encoded from, by the same atomic save.
void SaveEncodedWorkbook(const EncodedWorkbook& workbook, const std::filesystem::path& path);

// Reads a workbook. Parts the model does not hold are listed in
// `notCarriedOver` of the result. Throws SheetError naming `nameForMessages`
// on encrypted, pre-BIFF8, .xlsx, truncated or corrupt input.
WorkbookModel DecodeWorkbook(std::span<const std::uint8_t> bytes,
                             const std::string& nameForMessages);

// The largest file ReadWorkbookFile reads: far above any template (they take
// some hundred kilobytes; 65,536 rows of ten numbers take about 12 MB), and a
// bound on the memory a wrong file chosen by mistake can take.
inline constexpr std::uintmax_t kMaxWorkbookFileBytes = std::uintmax_t{64} << 20;

// DecodeWorkbook of a file's bytes, naming the file; a larger file than
// kMaxWorkbookFileBytes is refused before it is read.
WorkbookModel ReadWorkbookFile(const std::filesystem::path& path);

}  // namespace tarvo::sheet::xls
