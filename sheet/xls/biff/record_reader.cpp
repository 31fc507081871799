/*
 * Cuts a BIFF stream into logical records without copying their bodies: Next() reads one header
 * and body, then gathers the CONTINUE records directly behind it. The spans in a Record point into
 * the stream, so they are valid only as long as its bytes are.
 */
#include "record_reader.h"

#include "../byte_reader.h"
#include "../read_failure.h"
#include "record_ids.h"

namespace tarvo::sheet::xls::biff::reading {

using namespace record;  // the record numbers, shared with the writer

RecordReader::RecordReader(std::span<const std::uint8_t> stream, std::size_t start)
    : stream_(stream), pos_(start) {
    Seek(start);
}

void RecordReader::Seek(std::size_t offset) {
    // An offset equal to the size is allowed and makes Next() return false. Keeping pos_ within
    // the stream also stops the unsigned subtractions in Next() from wrapping.
    if (offset > stream_.size())
        ThrowCorrupt("工作表的起始位置超出工作簿数据流");
    pos_ = offset;
}

bool RecordReader::Next(Record& out) {
    auto header = [&](std::size_t at, std::uint16_t& id, std::uint16_t& len) {
        if (stream_.size() - at < 4)
            ThrowTruncated("记录头不完整");
        id = LoadU16(stream_, at);
        len = LoadU16(stream_, at + 2);
        if (stream_.size() - at - 4 < len)
            ThrowTruncated("记录比数据流剩余的部分长");
    };
    if (pos_ >= stream_.size())
        return false;
    std::uint16_t id = 0, len = 0;
    header(pos_, id, len);
    out.id = id;
    out.offset = pos_;
    out.data = stream_.subspan(pos_ + 4, len);
    out.parts.assign(1, out.data);
    pos_ += 4 + std::size_t{len};
    // Trailing padding (zeros after the last EOF) is not a record.
    while (stream_.size() - pos_ >= 4 && LoadU16(stream_, pos_) == kContinue) {
        header(pos_, id, len);
        out.parts.push_back(stream_.subspan(pos_ + 4, len));
        pos_ += 4 + std::size_t{len};
    }
    return true;
}

}  // namespace tarvo::sheet::xls::biff::reading
