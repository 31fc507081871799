#include "sheet_substreams.h"

#include <algorithm>

#include "ordered_jobs.h"

namespace tarvo::sheet::xls::biff {
namespace {

// The encoded sheets held at once, as the survey bounds them: each sheet
// encoded ahead of the one being handed on is held whole until its turn.
constexpr std::size_t kSheetsAheadBytes = 4 * RecordStream::kPieceBytes;

int ActiveSheet(const WorkbookModel& book) {
    return std::clamp(book.activeSheet, 0, static_cast<int>(book.sheets.size()) - 1);
}

void WriteSheetsHere(RecordStream& out, const WorkbookModel& book, const WorkbookTables& tables,
                     std::span<const std::size_t> offsetFields) {
    const int active = ActiveSheet(book);
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        out.HandOn();
        out.PatchU32(offsetFields[i], static_cast<std::uint32_t>(out.Position()));
        WriteWorksheet(out, *book.sheets[i], tables, static_cast<int>(i) == active);
    }
}

// Each job encodes one sheet into a buffer it is given and gives it back;
// the buffers, as many as the sheets in flight, go round from the sheets
// handed on to the sheets encoded next, keeping their storage. Each is
// reserved for the largest sheet, so none is copied while it grows and what
// it does not need is never touched.
void WriteSheetsOnPool(RecordStream& out, const WorkbookModel& book, const WorkbookTables& tables,
                       std::span<const std::size_t> offsetFields,
                       std::span<const std::size_t> sheetBounds, platform::JobPool& pool) {
    const std::size_t count = book.sheets.size();
    const std::size_t largest = *std::max_element(sheetBounds.begin(), sheetBounds.end());
    const std::size_t inFlight = std::clamp<std::size_t>(
        kSheetsAheadBytes / std::max<std::size_t>(largest, 1), 1, pool.WorkerCount());
    const int active = ActiveSheet(book);
    OrderedJobs<ByteWriter> jobs(pool);
    std::size_t next = 0;
    auto submit = [&](ByteWriter buffer) {
        jobs.Submit([&sheet = *book.sheets[next], &tables,
                     active = next == static_cast<std::size_t>(active), largest,
                     buffer = std::move(buffer)]() mutable {
            buffer.Clear();
            buffer.Reserve(largest);
            RecordStream stream(std::move(buffer));
            WriteWorksheet(stream, sheet, tables, active);
            return stream.TakeBuffer();
        });
        ++next;
    };
    while (next < std::min(count, inFlight)) {
        submit(ByteWriter{});
    }
    for (std::size_t i = 0; i < count; ++i) {
        ByteWriter encoded = jobs.TakeFirst();
        out.PatchU32(offsetFields[i], static_cast<std::uint32_t>(out.Position()));
        out.AddRecords(encoded.View());
        if (next < count) {
            submit(std::move(encoded));
        }
    }
}

}  // namespace

void WriteSheets(RecordStream& out, const WorkbookModel& book, const WorkbookTables& tables,
                 std::span<const std::size_t> offsetFields,
                 std::span<const std::size_t> sheetBounds, platform::JobPool* pool) {
    if (pool != nullptr && book.sheets.size() > 1) {
        WriteSheetsOnPool(out, book, tables, offsetFields, sheetBounds, *pool);
    } else {
        WriteSheetsHere(out, book, tables, offsetFields);
    }
}

}  // namespace tarvo::sheet::xls::biff
