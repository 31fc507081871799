// A template workbook that is missing, empty, cut short, overwritten with
// other bytes or not a file at all: in every layout the tool names the
// template and why, leaves the existing report as it was and writes nothing.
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

struct Damage {
    const char* name;
    // Puts the damaged template at `path`, given the good one's bytes.
    std::function<void(const fs::path& path, const std::string& good)> make;
    const char* reason;  // what the message must say
};

const Damage kDamages[] = {
    {"missing", [](const fs::path&, const std::string&) {}, "找不到模板文件"},
    {"empty", [](const fs::path& p, const std::string&) { WriteFile(p, ""); }, "空文件"},
    {"truncated",
     [](const fs::path& p, const std::string& good) {
         WriteFile(p, good.substr(0, good.size() / 2));
     },
     "文件不完整"},
    {"text", [](const fs::path& p, const std::string&) { WriteFile(p, "这不是工作簿\r\n"); },
     "不是 Excel 97-2003 工作簿"},
    {"garbage-after-header",
     [](const fs::path& p, const std::string& good) {
         std::string bytes = good;
         for (std::size_t i = 512; i < bytes.size(); ++i) {
             bytes[i] = static_cast<char>((i * 7919) & 0xFF);
         }
         WriteFile(p, bytes);
     },
     "文件已损坏"},
    {"folder", [](const fs::path& p, const std::string&) { fs::create_directories(p); },
     "找不到模板文件"},
};

class TemplateFault : public ScratchTest {};

TEST_F(TemplateFault, NamedInTheMessageAndNothingIsWritten) {
    tools::GeneratorOptions options;
    options.runs = 2;
    options.stationsPerRun = 3;
    const fs::path input = dir_ / "测量.tqr";
    WriteFile(input, tools::GenerateTqrText(options, "\r\n"));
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
            WriteFile(out / layout.report, "an earlier report");

            const CliResult result =
                RunCli({"--format", layout.option, "--force", "--templates", templates.string(),
                        "-o", (out / "报表.xls").string(), input.string()});

            EXPECT_EQ(result.status, 1) << result.err;
            EXPECT_NE(result.err.find(layout.templateName), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(damage.reason), std::string::npos) << result.err;
            EXPECT_EQ(result.out.find("报表已写出"), std::string::npos) << result.out;
            EXPECT_EQ(ReadAll(out / layout.report), "an earlier report");
            EXPECT_EQ(Names(out), std::vector<std::string>{layout.report});
        }
    }
}

}  // namespace
}  // namespace tarvo::testing
