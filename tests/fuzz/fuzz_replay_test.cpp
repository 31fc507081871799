// Every checked-in fuzz input (seed corpora and the inputs of crashes found
// and fixed, under regressions/) replayed through its fuzz target's body in
// the normal build, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fuzz_bodies.h"
#include "tarvo/testing/files.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const std::string& target) {
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    const fs::path root = fs::path(source != nullptr ? source : ".") / "tests" / "fuzz";
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = root / kind / target;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Target {
    const char* name;
    void (*body)(std::span<const std::uint8_t>);
};

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EveryCheckedInInputEndsInADefinedWay) {
    const std::vector<fs::path> inputs = Inputs(GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no inputs for " << GetParam().name;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::vector<std::uint8_t> bytes = tarvo::test_support::ReadBytes(input);
        GetParam().body(bytes);  // a finding aborts the test
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values(Target{"xls_reader", FuzzXlsReader},
                                           Target{"measurement", FuzzMeasurement},
                                           Target{"template", FuzzTemplate}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::testing
