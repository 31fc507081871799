/*
 * Grows the writer's storage, filling it in steps within the reserved capacity.
 */
#include "byte_writer.h"

namespace tarvo::sheet::xls {

void ByteWriter::MakeRoom(std::size_t n) {
    constexpr std::size_t kStep = 64 * 1024;
    const std::size_t need = size_ + n;
    if (need > bytes_.capacity()) {
        bytes_.reserve(std::max({2 * bytes_.capacity(), need, std::size_t{256}}));
    }
    // Capacity now covers need, so this resize never reallocates.
    bytes_.resize(std::min(bytes_.capacity(), std::max(need, bytes_.size() + kStep)));
}

}  // namespace tarvo::sheet::xls
