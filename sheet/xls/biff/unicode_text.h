#pragma once
// BIFF8 strings: characters stored either as UTF-16LE or "compressed" (one
// byte per character, the high byte zero), possibly split over CONTINUE
// records. Text in the model is UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../byte_reader.h"

namespace tarvo::sheet::xls::biff::reading {

// Appends the UTF-8 form of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, const std::u16string& units);

// Reads over a record and its CONTINUE bodies as one byte sequence, except
// that characters of a string split at a boundary resume with a fresh option
// byte (compressed or not) at the start of the next body.
class ContinuedReader {
  public:
    explicit ContinuedReader(std::span<const std::span<const std::uint8_t>> parts);
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    void Skip(std::size_t n);
    void Characters(std::size_t count, bool wide, std::u16string& out);
    bool AtEnd();
    std::size_t RemainingBytes() const {
        return total_ - consumed_;
    }  // an upper bound for validation

  private:
    bool Advance();  // moves to the next part at a boundary; false at the very end
    std::span<const std::span<const std::uint8_t>> parts_;
    std::size_t part_ = 0, pos_ = 0;
    std::size_t total_ = 0, consumed_ = 0;  // bytes in all parts, bytes read so far
};

struct RichString {
    std::string text;
    bool hasRuns = false;  // formatting runs inside the text
};

// XLUnicodeRichExtendedString (the form of the shared string table): 16-bit
// length, options, optional run count and phonetic block size, characters,
// then the runs and the phonetic block, which are skipped.
RichString ReadRichString(ContinuedReader& in);

// XLUnicodeString (16-bit length) and ShortXLUnicodeString (8-bit length)
// inside one record.
std::string ReadString16(ByteReader& in);
std::string ReadString8(ByteReader& in);
// The characters of a string without its length (XLUnicodeStringNoCch).
std::string ReadStringNoCch(ByteReader& in, std::size_t count);

}  // namespace tarvo::sheet::xls::biff::reading
