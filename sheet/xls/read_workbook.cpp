// DecodeWorkbook and ReadWorkbookFile: recognise what kind of file this is,
// open the container, read the workbook stream, and turn every failure into
// a message that names the file.
#include <array>
#include <cstring>
#include <fstream>
#include <new>

#include "biff/workbook_reader.h"
#include "cfb/compound_file_reader.h"
#include "cfb/property_set_reader.h"
#include "read_failure.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::sheet::xls {
namespace {

constexpr const char* kSaveAsHint = "请在表格程序中把它另存为“Excel 97-2003 工作簿(*.xls)”后再试。";

std::string MessageFor(const ReadFailure& failure, const std::string& name) {
    const std::string file = "“" + name + "”";
    switch (failure.kind()) {
        case ReadFailure::Kind::Empty:
            return "无法打开工作簿" + file + "：这是一个空文件。";
        case ReadFailure::Kind::Truncated:
            return "无法打开工作簿" + file + "：文件不完整（" + failure.what() +
                   "），可能在复制或下载时被截断。";
        case ReadFailure::Kind::Corrupt:
            return "无法打开工作簿" + file + "：文件已损坏（" + failure.what() + "）。";
        case ReadFailure::Kind::Inconsistent:
            // Read as it is, such a template would give damaged reports.
            return "无法打开工作簿" + file + "：" + failure.what() +
                   "。请在表格程序中改正后另存，再试。";
        case ReadFailure::Kind::Encrypted:
            return "无法打开工作簿" + file +
                   "：它已加密（设有打开密码或其他密码保护）。请在表格程序中取消密码后另存，再试。";
        case ReadFailure::Kind::OldFormat:
            return "无法打开工作簿" + file + "：它是 Excel 5.0/95 或更早版本的格式。" + kSaveAsHint;
        case ReadFailure::Kind::OfficeOpenXml:
            return "无法打开工作簿" + file +
                   "：它实际上是 Excel 2007 或更新版本的 .xlsx 工作簿，只是扩展名为 .xls。" +
                   kSaveAsHint;
        case ReadFailure::Kind::NotWorkbook:
            return "无法打开工作簿" + file + "：它不是 Excel 97-2003 工作簿（.xls）。";
    }
    return "无法打开工作簿" + file + "。";
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

WorkbookModel Decode(std::span<const std::uint8_t> bytes) {
    using Kind = ReadFailure::Kind;
    if (bytes.empty())
        throw ReadFailure(Kind::Empty, "");
    if (StartsWith(bytes, {'P', 'K'}))
        throw ReadFailure(Kind::OfficeOpenXml, "ZIP");
    // A bare BIFF2-5 worksheet file has no container and starts with its BOF.
    if (bytes.size() >= 4 && bytes[1] <= 0x08 && bytes[0] == 0x09 && (bytes[1] % 2 == 0))
        throw ReadFailure(Kind::OldFormat, "BIFF");
    if (!StartsWith(bytes, {0xD0, 0xCF, 0x11, 0xE0}))
        throw ReadFailure(Kind::NotWorkbook, "");
    if (bytes.size() < sizeof cfb::kSignature ||
        std::memcmp(bytes.data(), cfb::kSignature, sizeof cfb::kSignature) != 0)
        ThrowTruncated("文件头不完整");

    cfb::CompoundFileReader container(bytes);
    // Excel 97 and later name the stream "Workbook", Excel 5.0/95 "Book";
    // the BOF record inside tells the version either way.
    auto stream = container.ReadRootStream(u"Workbook");
    if (!stream)
        stream = container.ReadRootStream(u"Book");
    if (stream) {
        WorkbookModel book = biff::reading::ReadBiffWorkbook(*stream);
        try {
            if (auto summary = container.ReadRootStream(u"\x05SummaryInformation")) {
                if (auto title = cfb::ReadSummaryTitle(*summary))
                    book.title = *title;
            }
        } catch (const ReadFailure&) {
            // The title is a file property, not content: a damaged
            // property stream loses only the title.
        }
        return book;
    }
    // An encrypted .xlsx is a compound document holding the encrypted package.
    if (container.ReadRootStream(u"EncryptedPackage"))
        throw ReadFailure(Kind::Encrypted, "");
    throw ReadFailure(Kind::NotWorkbook, "");
}

std::string PathText(const std::filesystem::path& path) {
    auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace

WorkbookModel DecodeWorkbook(std::span<const std::uint8_t> bytes,
                             const std::string& nameForMessages) {
    try {
        return Decode(bytes);
    } catch (const ReadFailure& failure) {
        throw SheetError(MessageFor(failure, nameForMessages));
    } catch (const std::bad_alloc&) {
        throw SheetError("无法打开工作簿“" + nameForMessages + "”：内存不足。");
    }
}

WorkbookModel ReadWorkbookFile(const std::filesystem::path& path) {
    const std::string name = PathText(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw SheetError("无法打开工作簿“" + name + "”：文件不存在。");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SheetError("无法打开工作簿“" + name + "”：没有读取权限或文件正被占用。");
    const std::string tooLarge = "无法打开工作簿“" + name + "”：文件太大（超过 " +
                                 std::to_string(kMaxWorkbookFileBytes >> 20) +
                                 " MB），本程序不读取这么大的工作簿。";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxWorkbookFileBytes)
        throw SheetError(tooLarge);
    std::vector<std::uint8_t> bytes;
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(size));
    // Read in pieces, so a file that grows after its size was taken still
    // stops at the limit.
    std::array<char, 1 << 16> piece;
    while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > kMaxWorkbookFileBytes)
            throw SheetError(tooLarge);
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (in.bad())
        throw SheetError("无法打开工作簿“" + name + "”：读取文件时出错。");
    return DecodeWorkbook(bytes, name);
}

}  // namespace tarvo::sheet::xls
