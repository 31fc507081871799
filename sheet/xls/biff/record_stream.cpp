/*
 * Frames data as BIFF records and appends them to the held bytes in out_. With a sink, held bytes
 * leave in pieces and handedOn_ grows by as much, so Position() keeps giving offsets in the whole
 * stream. Patches use the same offsets and are directed to the sink or to out_, depending on where
 * the bytes now lie.
 */
#include "record_stream.h"

#include <algorithm>
#include <stdexcept>

#include "record_ids.h"

namespace tarvo::sheet::xls::biff {

void RecordStream::Add(std::uint16_t id, std::span<const std::uint8_t> data) {
    if (data.size() > kMaxRecordData) {
        throw std::logic_error("BIFF record longer than 8224 bytes");
    }
    out_.U16(id);
    out_.U16(static_cast<std::uint16_t>(data.size()));
    out_.Bytes(data);
}

void RecordStream::AddContinued(std::uint16_t id, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    // The body runs once even for empty data, which still needs its record. 20,000 bytes become
    // records of 8,224, 8,224 and 3,552 bytes, the last two as CONTINUE.
    do {
        const std::size_t n = std::min(kMaxRecordData, data.size() - done);
        Add(done == 0 ? id : record::kContinue, data.subspan(done, n));
        done += n;
    } while (done < data.size());
}

ByteWriter& RecordStream::Begin(std::uint16_t id) {
    open_ = out_.Size();
    out_.U16(id);
    // A placeholder that End() fills in. open_ is a position in out_, so held bytes must not be
    // handed on before End().
    out_.U16(0);
    return out_;
}

void RecordStream::End() {
    const std::size_t size = out_.Size() - open_ - 4;
    if (size > kMaxRecordData) {
        throw std::logic_error("BIFF record longer than 8224 bytes");
    }
    out_.PatchU16(open_ + 2, static_cast<std::uint16_t>(size));
}

void RecordStream::Patch(std::size_t at, std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    // A patch may straddle the border: with handedOn_ at 100, four bytes at 98 send two to the
    // sink and two to the start of out_.
    if (at < handedOn_) {  // the part already handed on
        const std::size_t n = std::min(bytes.size(), handedOn_ - at);
        sink_->Rewrite(at, bytes.first(n));
        i = n;
    }
    for (; i < bytes.size(); ++i) {
        out_.PatchU8(at + i - handedOn_, bytes[i]);
    }
}

void RecordStream::PatchU16(std::size_t at, std::uint16_t v) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    Patch(at, bytes);
}

void RecordStream::PatchU32(std::size_t at, std::uint32_t v) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 24)};
    Patch(at, bytes);
}

void RecordStream::HandOnHeld() {
    sink_->Write(out_.View());
    handedOn_ += out_.Size();
    out_.Clear();
}

void RecordStream::Finish() {
    if (sink_ != nullptr && out_.Size() > 0) {
        HandOnHeld();
    }
}

void RecordStream::AddRecords(std::span<const std::uint8_t> records) {
    if (sink_ == nullptr ||
        (records.size() < kPieceBytes / 16 && out_.Size() + records.size() <= kPieceBytes)) {
        out_.Bytes(records);
        return;
    }
    if (out_.Size() > 0) {
        HandOnHeld();
    }
    sink_->Write(records);
    handedOn_ += records.size();
}

void RecordStream::AddU16(std::uint16_t id, std::uint16_t value) {
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(value),
                                  static_cast<std::uint8_t>(value >> 8)};
    Add(id, data);
}

void RecordStream::AddF64(std::uint16_t id, double value) {
    ByteWriter data;
    data.F64(value);
    Add(id, data);
}

}  // namespace tarvo::sheet::xls::biff
