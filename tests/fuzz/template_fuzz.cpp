// libFuzzer entry: bytes as the template workbooks of a report.
#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvo::testing::FuzzTemplate({data, size});
    return 0;
}
