// libFuzzer entry for the .xls reader: any input is either read into a
// model or refused with a SheetError; nothing else may happen (no crash,
// no other exception, no hang, no unbounded allocation).
#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvo::testing::FuzzXlsReader({data, size});
    return 0;
}
