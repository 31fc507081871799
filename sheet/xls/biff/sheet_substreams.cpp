#include "sheet_substreams.h"

#include <algorithm>
#include <vector>

#include "tarvo/platform/ordered_jobs.h"

namespace tarvo::sheet::xls::biff {
namespace {

// The encoded row parts held at once, as the survey bounds them: each part
// encoded ahead of the one being handed on is held until its turn.
constexpr std::size_t kPartsAheadBytes = 2 * RecordStream::kPieceBytes;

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

// One part's records and the area they use.
struct EncodedPart {
    ByteWriter records;
    UsedArea used;
};

// The rows of every sheet, part after part, encoded by jobs that each write
// into a buffer they are given and give it back; the buffers, as many as the
// parts in flight, go round from the parts handed on to the parts encoded
// next, keeping their storage. Each is reserved for the largest part, so
// none is copied while it grows and what it does not need is never touched.
// The heads and tails of the sheets, small, are written here between them.
class PartsOnPool {
  public:
    PartsOnPool(const WorkbookModel& book, const WorkbookTables& tables,
                std::span<const SheetPlan> plans, platform::JobPool& pool)
        : book_(book), tables_(tables), jobs_(pool) {
        for (std::size_t s = 0; s < plans.size(); ++s) {
            for (const RowPart& part : plans[s].rowParts) {
                parts_.push_back({s, part});
                largest_ = std::max(largest_, part.bound);
            }
        }
        // Every worker busy while the calling thread hands one part on.
        const std::size_t inFlight = std::clamp<std::size_t>(
            kPartsAheadBytes / std::max<std::size_t>(largest_, 1), 1, pool.WorkerCount() + 1);
        while (next_ < std::min(parts_.size(), inFlight)) {
            Submit(ByteWriter{});
        }
    }

    void WriteSheet(RecordStream& out, std::size_t sheetIndex, bool active) {
        const WorksheetModel& sheet = *book_.sheets[sheetIndex];
        const std::size_t dimensionsAt = WriteWorksheetHead(out, sheet, tables_);
        UsedArea used;
        while (taken_ < parts_.size() && parts_[taken_].sheet == sheetIndex) {
            EncodedPart part = jobs_.TakeFirst();
            ++taken_;
            out.AddRecords(part.records.View());
            used.Add(part.used);
            if (next_ < parts_.size()) {
                Submit(std::move(part.records));
            }
        }
        PatchDimensions(out, dimensionsAt, used);
        WriteWorksheetTail(out, sheet, tables_, active);
    }

  private:
    struct Part {
        std::size_t sheet;
        RowPart rows;
    };

    void Submit(ByteWriter buffer) {
        const Part part = parts_[next_++];
        jobs_.Submit([&sheet = *book_.sheets[part.sheet], &tables = tables_, rows = part.rows,
                      reserve = largest_, buffer = std::move(buffer)]() mutable {
            buffer.Reserve(reserve);
            RecordStream stream(std::move(buffer));
            const UsedArea used = WriteWorksheetRows(stream, sheet, tables, rows.from, rows.to);
            return EncodedPart{stream.TakeBuffer(), used};
        });
    }

    const WorkbookModel& book_;
    const WorkbookTables& tables_;
    std::vector<Part> parts_;
    std::size_t largest_ = 0;
    std::size_t next_ = 0;                     // parts handed to the pool
    std::size_t taken_ = 0;                    // parts taken back
    platform::OrderedJobs<EncodedPart> jobs_;  // last: its jobs are waited for before the rest goes
};

}  // namespace

void WriteSheets(RecordStream& out, const WorkbookModel& book, const WorkbookTables& tables,
                 std::span<const std::size_t> offsetFields, std::span<const SheetPlan> plans,
                 platform::JobPool* pool) {
    if (pool == nullptr) {
        WriteSheetsHere(out, book, tables, offsetFields);
        return;
    }
    PartsOnPool parts(book, tables, plans, *pool);
    const int active = ActiveSheet(book);
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        out.HandOn();
        out.PatchU32(offsetFields[i], static_cast<std::uint32_t>(out.Position()));
        parts.WriteSheet(out, i, static_cast<int>(i) == active);
    }
}

}  // namespace tarvo::sheet::xls::biff
#include "tarvo/platform/ordered_jobs.h"
