#pragma once
// Walks the records of a BIFF8 stream. Each record comes with the bodies of
// the CONTINUE records that follow it, so readers of long records (the shared
// string table, long formula results) see one logical record.
#include <cstdint>
#include <span>
#include <vector>

namespace tarvo::sheet::xls::biff::reading {

struct Record {
    std::uint16_t id = 0;
    std::size_t offset = 0;                            // of the record header in the stream
    std::span<const std::uint8_t> data;                // the record's own body
    std::vector<std::span<const std::uint8_t>> parts;  // data, then each CONTINUE body
};

class RecordReader {
  public:
    explicit RecordReader(std::span<const std::uint8_t> stream, std::size_t start = 0);
    // The next record; false at the end of the stream. A record that runs past
    // the end throws ReadFailure (truncated).
    bool Next(Record& out);
    std::size_t Position() const { return pos_; }
    void Seek(std::size_t offset);

  private:
    std::span<const std::uint8_t> stream_;
    std::size_t pos_;
};

}  // namespace tarvo::sheet::xls::biff::reading
