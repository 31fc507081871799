// libFuzzer entry: bytes as a measurement file, written in all three layouts.
#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvo::testing::FuzzMeasurement({data, size});
    return 0;
}
