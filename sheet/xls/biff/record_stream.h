#pragma once
// A BIFF8 record stream: each record is a 2-byte number, a 2-byte length and
// at most 8,224 bytes of data.
#include <cstdint>
#include <span>
#include <vector>

#include "../byte_writer.h"

namespace tarvo::sheet::xls::biff {

inline constexpr std::size_t kMaxRecordData = 8224;

class RecordStream {
  public:
    // Appends one record. Data over the limit is a fault of the caller: each
    // record kind that may grow splits itself where its layout allows.
    void Add(std::uint16_t id, std::span<const std::uint8_t> data);
    void Add(std::uint16_t id, const ByteWriter& data) { Add(id, data.View()); }
    // A record whose data may be cut anywhere: what passes the limit goes on
    // in CONTINUE records (a list of sheet ids or link entries).
    void AddContinued(std::uint16_t id, std::span<const std::uint8_t> data);
    void AddEmpty(std::uint16_t id) { Add(id, std::span<const std::uint8_t>{}); }
    void AddU16(std::uint16_t id, std::uint16_t value);
    void AddF64(std::uint16_t id, double value);

    // Writes one record in place, without a buffer of its own (for the many
    // small cell records): Begin, the fields into the returned writer, End.
    ByteWriter& Begin(std::uint16_t id);
    void End();

    std::size_t Position() const { return out_.Size(); }  // stream offset of the next record
    void PatchU16(std::size_t at, std::uint16_t v) { out_.PatchU16(at, v); }
    void PatchU32(std::size_t at, std::uint32_t v) { out_.PatchU32(at, v); }
    void Reserve(std::size_t n) { out_.Reserve(n); }
    std::span<const std::uint8_t> View() const { return out_.View(); }
    std::vector<std::uint8_t> Take() { return out_.Take(); }

  private:
    ByteWriter out_;
    std::size_t open_ = 0;  // position of the record being written in place
};

}  // namespace tarvo::sheet::xls::biff
