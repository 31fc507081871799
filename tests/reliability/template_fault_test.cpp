// A template workbook that is missing, empty, cut short, overwritten with
// other bytes, not a file at all, holding merged areas that overlap or far
// too large: in every layout the tool names the template and why, leaves the
// existing report as it was and writes nothing.
#include <functional>

#include "fault_support.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::testing {
namespace {

struct Layout {
    const char* option;
    const char* templateName;
    const char* report;
};

const Layout kLayouts[] = {{"1", reports::kRecordBookTemplate, "报表.xls"},
                           {"2", reports::kCwTemplate, "报表-1.xls"},
                           {"3", reports::kFormat3Template, "报表-1.xls"}};

std::uint16_t U16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The template with its first merged area given a second time, one row
// taller: two areas of one first cell. The templates are written by the
// program, whose workbook stream lies in one piece in the file, so the
// MERGEDCELLS record (0x00E5, a count, then 8 bytes an area) is found whole.
std::string WithOverlappingMerge(std::string bytes) {
    for (std::size_t at = 0; at + 22 <= bytes.size(); ++at) {
        if (U16At(bytes, at) != 0x00E5)
            continue;
        const std::size_t length = U16At(bytes, at + 2), count = U16At(bytes, at + 4);
        const std::size_t first = at + 6;
        if (count < 2 || length != 2 + 8 * count || first + length > bytes.size() ||
            U16At(bytes, first) > U16At(bytes, first + 2))
            continue;
        bytes.replace(first + 8, 8, bytes, first, 8);       // area 2 := area 1
        const auto lastRow = U16At(bytes, first + 10) + 1;  // ... one row taller
        bytes[first + 10] = static_cast<char>(lastRow & 0xFF);
        bytes[first + 11] = static_cast<char>(lastRow >> 8);
        return bytes;
    }
    ADD_FAILURE() << "no merged areas in the template";
    return bytes;
}

struct Damage {
    const char* name;
    // Puts the damaged template at `path`, given the good one's bytes.
    std::function<void(const fs::path& path, const std::string& good)> make;
    const char* reason;  // what the message must say
};

const Damage kDamages[] = {
    {"missing", [](const fs::path&, const std::string&) {}, "找不到模板文件"},
    {"empty", [](const fs::path& p, const std::string&) { WriteAll(p, ""); }, "空文件"},
    {"truncated",
     [](const fs::path& p, const std::string& good) {
         WriteAll(p, good.substr(0, good.size() / 2));
     },
     "文件不完整"},
    {"text", [](const fs::path& p, const std::string&) { WriteAll(p, "这不是工作簿\r\n"); },
     "不是 Excel 97-2003 工作簿"},
    {"garbage-after-header",
     [](const fs::path& p, const std::string& good) {
         std::string bytes = good;
         for (std::size_t i = 512; i < bytes.size(); ++i) {
             bytes[i] = static_cast<char>((i * 7919) & 0xFF);
         }
         WriteAll(p, bytes);
     },
     "文件已损坏"},
    {"folder", [](const fs::path& p, const std::string&) { fs::create_directories(p); },
     "找不到模板文件"},
    {"overlapping-merged-areas",
     [](const fs::path& p, const std::string& good) { WriteAll(p, WithOverlappingMerge(good)); },
     "相互重叠"},
    {"far-too-large",
     [](const fs::path& p, const std::string& good) {
         WriteAll(p, good);
         fs::resize_file(p, (std::uintmax_t{64} << 20) + 1);  // sparse: quick to make
     },
     "文件太大"},
};

class TemplateFault : public ScratchTest {};

TEST_F(TemplateFault, NamedInTheMessageAndNothingIsWritten) {
    tools::GeneratorOptions options;
    options.runs = 2;
    options.stationsPerRun = 3;
    const fs::path input = dir_ / "测量.tqr";
    WriteAll(input, tools::GenerateTqrText(options, "\r\n"));
    for (const Layout& layout : kLayouts) {
        const std::string good =
            ReadAll(TemplatesDir() / platform::PathFromUtf8(layout.templateName));
        ASSERT_FALSE(good.empty()) << layout.templateName;
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(layout.option) + " " + damage.name);
            const fs::path templates =
                dir_ / (std::string("templates-") + layout.option + damage.name);
            const fs::path out = dir_ / (std::string("out-") + layout.option + damage.name);
            fs::create_directories(templates);
            fs::create_directories(out);
            damage.make(templates / platform::PathFromUtf8(layout.templateName), good);
            WriteAll(out / layout.report, "an earlier report");

            const CliResult result =
                RunCli({"--format", layout.option, "--force", "--templates", templates.string(),
                        "-o", (out / "报表.xls").string(), input.string()});

            EXPECT_EQ(result.status, 1) << result.err;
            EXPECT_NE(result.err.find(layout.templateName), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(damage.reason), std::string::npos) << result.err;
            EXPECT_EQ(result.out.find("报表已写出"), std::string::npos) << result.out;
            EXPECT_EQ(ReadAll(out / layout.report), "an earlier report");
            EXPECT_EQ(NamesIn(out), std::vector<std::string>{layout.report});
        }
    }
}

}  // namespace
}  // namespace tarvo::testing
