// EncodeWorkbook and SaveWorkbookFile: the workbook stream and the summary
// information packed into a compound file, and its atomic save, which writes
// the Workbook stream to the file while it is encoded; a workbook encoded
// ahead of its save goes into the same file by the same save.
#include <algorithm>
#include <array>

#include "atomic_save.h"
#include "biff/workbook_writer.h"
#include "cfb/compound_file_writer.h"
#include "cfb/property_set_writer.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::sheet::xls {
namespace {

constexpr char kApplicationName[] = "TarvoReport";
// 00020820-0000-0000-C000-000000000046: an Excel 97-2003 workbook.
constexpr cfb::ClassId kWorkbookClass = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// The Workbook stream and the two summary streams, and the compound file
// laid out around them (its pieces point into the streams' buffers, which a
// move of this object keeps where they are).
struct PackedWorkbook {
    std::vector<std::uint8_t> stream, summary, documentSummary;
    cfb::CompoundFileParts parts;
};

PackedWorkbook PackWorkbook(const WorkbookModel& book, const std::string& title,
                            platform::JobPool* pool) {
    PackedWorkbook packed;
    packed.stream = biff::EncodeWorkbookStream(book, pool);
    // Readers expect the Workbook stream in normal sectors, not the mini stream.
    if (packed.stream.size() < cfb::kMiniStreamCutoff) {
        packed.stream.resize(cfb::kMiniStreamCutoff, 0);
    }
    packed.summary = cfb::SummaryInformationStream(title, kApplicationName);
    packed.documentSummary = cfb::DocumentSummaryInformationStream();
    const std::array<cfb::StreamSource, 3> streams = {{
        {u"Workbook", packed.stream},
        {u"\u0005SummaryInformation", packed.summary},
        {u"\u0005DocumentSummaryInformation", packed.documentSummary},
    }};
    packed.parts = cfb::LayOutCompoundFile(streams, kWorkbookClass);
    return packed;
}

// The Workbook stream handed to the file as it is encoded, in the sectors
// after the first (the compound file's header), where the layout puts it.
class StreamToFile final : public biff::StreamSink {
  public:
    explicit StreamToFile(AtomicFile& file) : file_(file) {}
    void Write(std::span<const std::uint8_t> bytes) override { file_.Write(bytes); }
    void Rewrite(std::size_t at, std::span<const std::uint8_t> bytes) override {
        file_.WriteAt(cfb::kSectorSize + at, bytes);
    }

  private:
    AtomicFile& file_;
};

void WriteZeros(AtomicFile& file, std::size_t count) {
    static constexpr std::array<std::uint8_t, cfb::kSectorSize> kZeros{};
    while (count > 0) {
        const std::size_t n = std::min(count, kZeros.size());
        file.Write(std::span(kZeros.data(), n));
        count -= n;
    }
}

// Without a title of its own a file is titled by its name, as it is shown
// elsewhere.
std::string TitleOf(const std::string& ownTitle, const std::filesystem::path& path) {
    return ownTitle.empty() ? PathText(path.stem()) : ownTitle;
}

// After the Workbook stream of `size` bytes, written to `file` from its second
// sector on: the stream padded to whole sectors (and past the mini stream's
// cutoff), the summary streams and the compound file's tables, the header
// into the first sector, and the file committed.
void FinishFile(AtomicFile& file, std::size_t size, const std::string& title) {
    if (size < cfb::kMiniStreamCutoff) {
        WriteZeros(file, cfb::kMiniStreamCutoff - size);
        size = cfb::kMiniStreamCutoff;
    }
    if (const std::size_t rest = size % cfb::kSectorSize; rest != 0) {
        WriteZeros(file, cfb::kSectorSize - rest);
    }
    const std::vector<std::uint8_t> summary =
        cfb::SummaryInformationStream(title, kApplicationName);
    const std::vector<std::uint8_t> documentSummary = cfb::DocumentSummaryInformationStream();
    const std::array<cfb::StreamSource, 3> streams = {{
        {u"Workbook", {}, size},
        {u"\u0005SummaryInformation", summary},
        {u"\u0005DocumentSummaryInformation", documentSummary},
    }};
    const cfb::CompoundFileParts parts = cfb::LayOutCompoundFile(streams, kWorkbookClass);
    file.Write(parts.rest);
    file.WriteAt(0, parts.header);
    file.Commit();
}

}  // namespace

std::vector<std::uint8_t> EncodeWorkbook(WorkbookModel& book, platform::JobPool* pool) {
    book.Recalculate(pool);
    return PackWorkbook(book, book.title, pool).parts.Joined();
}

EncodedWorkbook EncodeWorkbookForSave(WorkbookModel& book) {
    book.Recalculate();
    return EncodedWorkbook{biff::EncodeWorkbookStream(book), book.title};
}

void SaveWorkbookFile(WorkbookModel& book, const std::filesystem::path& path,
                      platform::JobPool* pool) {
    book.Recalculate(pool);
    const std::string title = TitleOf(book.title, path);
    AtomicFile file(path);
    WriteZeros(file, cfb::kSectorSize);  // the header's place: it is known last
    StreamToFile sink(file);
    const std::size_t size = biff::EncodeWorkbookStream(book, sink, pool);
    FinishFile(file, size, title);
}

void SaveEncodedWorkbook(const EncodedWorkbook& workbook, const std::filesystem::path& path) {
    AtomicFile file(path);
    WriteZeros(file, cfb::kSectorSize);
    file.Write(workbook.stream);
    FinishFile(file, workbook.stream.size(), TitleOf(workbook.title, path));
}

}  // namespace tarvo::sheet::xls
