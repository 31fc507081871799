#pragma once
// A BIFF8 record stream: each record is a 2-byte number, a 2-byte length and
// at most 8,224 bytes of data.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "../byte_writer.h"

namespace tarvo::sheet::xls::biff {

inline constexpr std::size_t kMaxRecordData = 8224;

// Where a stream's bytes go as they become final, so that a large stream is
// never held whole: Write appends, Rewrite changes bytes written before
// (from stream offset `at`).
class StreamSink {
  public:
    virtual ~StreamSink() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    virtual void Rewrite(std::size_t at, std::span<const std::uint8_t> bytes) = 0;
};

// Records kept in memory; with a sink, handed on in pieces of about
// kPieceBytes at the points the writers mark with HandOn().
class RecordStream {
  public:
    static constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

    RecordStream() = default;
    explicit RecordStream(StreamSink& sink) : sink_(&sink) {}
    // Records kept in `buffer`'s storage (what it held is dropped).
    explicit RecordStream(ByteWriter buffer) : out_(std::move(buffer)) { out_.Clear(); }

    // Appends one record. Data over the limit is a fault of the caller: each
    // record kind that may grow splits itself where its layout allows.
    void Add(std::uint16_t id, std::span<const std::uint8_t> data);
    void Add(std::uint16_t id, const ByteWriter& data) { Add(id, data.View()); }
    // A record whose data may be cut anywhere: what passes the limit goes on
    // in CONTINUE records (a list of sheet ids or link entries).
    void AddContinued(std::uint16_t id, std::span<const std::uint8_t> data);
    void AddEmpty(std::uint16_t id) { Add(id, std::span<const std::uint8_t>{}); }
    void AddU16(std::uint16_t id, std::uint16_t value);
    // Appends whole records encoded elsewhere (rows of a sheet). With a
    // sink, a small run joins the held bytes; a large one, or one that would
    // make them more than a piece, is handed on as it is, after them,
    // without a copy.
    void AddRecords(std::span<const std::uint8_t> records);
    void AddF64(std::uint16_t id, double value);

    // Writes one record in place, without a buffer of its own (for the many
    // small cell records): Begin, the fields into the returned writer, End.
    ByteWriter& Begin(std::uint16_t id);
    void End();

    // Stream offset of the next record.
    std::size_t Position() const { return handedOn_ + out_.Size(); }
    // Fields of a record written before (they lie in one record), whether
    // still held or already handed on.
    void Patch(std::size_t at, std::span<const std::uint8_t> bytes);
    void PatchU16(std::size_t at, std::uint16_t v);
    void PatchU32(std::size_t at, std::uint32_t v);
    void Reserve(std::size_t n) { out_.Reserve(n); }

    // Between records: hands what is held on to the sink once it is a piece.
    void HandOn() {
        if (sink_ != nullptr && out_.Size() >= kPieceBytes) {
            HandOnHeld();
        }
    }
    // Hands on the rest (with a sink); call once the stream is complete.
    void Finish();

    // Without a sink: the whole stream.
    std::span<const std::uint8_t> View() const { return out_.View(); }
    std::vector<std::uint8_t> Take() { return out_.Take(); }
    // Without a sink: the whole stream, in the storage it was written in.
    ByteWriter TakeBuffer() {
        ByteWriter taken = std::move(out_);
        out_ = ByteWriter{};
        return taken;
    }

  private:
    void HandOnHeld();

    ByteWriter out_;
    StreamSink* sink_ = nullptr;
    std::size_t handedOn_ = 0;  // stream offset of out_'s first byte
    std::size_t open_ = 0;      // position in out_ of the record being written in place
};

}  // namespace tarvo::sheet::xls::biff
