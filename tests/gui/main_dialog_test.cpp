#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tarvo/app/about_dialog.h"
#include "tarvo/app/main_dialog.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/files.h"
#include "tarvo/testing/scoped_c_locale.h"
#include "tarvo/testing/scripted_prompts.h"
#include "temp_settings.h"

using tarvo::app::CTarvoReportDlg;
using tarvo::platform::PathFromUtf8;
using tarvo::platform::Utf8FromPath;

namespace {

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

using tarvo::test_support::ScriptedPrompts;

}  // namespace

TEST(MainDialog, FirstRunDefaultsControlsAndTabOrder) {
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;
    CTarvoReportDlg dialog(nullptr, *store, &prompts);

    EXPECT_EQ(Utf8(dialog.GetTitle()), "TarvoReport - 水准等级测量报表输出程序 V3.3");
    EXPECT_EQ(Utf8(dialog.PathBox()->GetValue()), "");
    ASSERT_EQ(dialog.LayoutBox()->GetCount(), 3u);
    EXPECT_EQ(Utf8(dialog.LayoutBox()->GetString(0)), "报表格式1(WK)");
    EXPECT_EQ(Utf8(dialog.LayoutBox()->GetString(1)), "报表格式2(CW)");
    EXPECT_EQ(Utf8(dialog.LayoutBox()->GetString(2)), "报表格式3(XA)");
    EXPECT_EQ(dialog.LayoutBox()->GetSelection(), 0);
    EXPECT_TRUE(dialog.OpenLastBox()->GetValue());
    EXPECT_EQ(Utf8(dialog.OpenLastBox()->GetLabel()), "打开最后一个生成的报表");
    EXPECT_EQ(Utf8(dialog.FindWindow(tarvo::app::kReportId)->GetLabel()), "生成报表(&R)...");
    EXPECT_EQ(Utf8(dialog.FindWindow(tarvo::app::kOpenFileId)->GetLabel()), "打开文件(&B)...");

    std::vector<int> focusable;
    for (wxWindow* child : dialog.GetChildren()) {
        if (child->AcceptsFocus() || dynamic_cast<wxButton*>(child))
            focusable.push_back(child->GetId());
    }
    EXPECT_EQ(focusable, (std::vector<int>{1018, 1000, 1016, 1017, 1005}));
    EXPECT_EQ(dialog.FindWindow(1000)->GetPosition(),
              dialog.ConvertDialogToPixels(wxPoint(245, 76)));
    EXPECT_EQ(dialog.GetClientSize(), dialog.ConvertDialogToPixels(wxSize(327, 223)));
}

TEST(MainDialog, StoresSelectionAndCheckBoxWhenDestroyed) {
    TempSettings settings;
    {
        auto store = settings.Open();
        ScriptedPrompts prompts;
        CTarvoReportDlg dialog(nullptr, *store, &prompts);
        dialog.LayoutBox()->SetSelection(wxNOT_FOUND);
        dialog.OpenLastBox()->SetValue(false);
    }
    auto store = settings.Open();
    EXPECT_EQ(store->ReadInt("Format", "Type", 99), -1);
    EXPECT_EQ(store->ReadInt("Open", "LastFile", 99), 0);
    ScriptedPrompts prompts;
    CTarvoReportDlg again(nullptr, *store, &prompts);
    EXPECT_EQ(again.LayoutBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(again.OpenLastBox()->GetValue());
    // No layout selected: the report command does nothing at all.
    prompts.headerAnswers = {tarvo::reports::ReportHeader{}};
    again.OnReportCommand();
    EXPECT_EQ(prompts.headerAsked, 0);
    EXPECT_TRUE(prompts.events.empty());
}

TEST(MainDialog, PickingAFileResetsTheCheckBoxToItsLastReadState) {
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;
    CTarvoReportDlg dialog(nullptr, *store, &prompts,
                           [] { return std::optional<std::string>("/data/线路 1.tqr"); });
    ASSERT_TRUE(dialog.OpenLastBox()->GetValue());
    dialog.OpenLastBox()->SetValue(false);
    dialog.OnOpenFile();
    EXPECT_EQ(Utf8(dialog.PathBox()->GetValue()), "/data/线路 1.tqr");
    EXPECT_TRUE(dialog.OpenLastBox()->GetValue());
}

// The file the program was started with (the desktop file's %f, a
// double-clicked .tqr file on Windows) replaces the remembered path; the
// check box keeps its stored state.
TEST(MainDialog, TheFileTheProgramWasStartedWithIsInThePathBox) {
    TempSettings settings;
    auto store = settings.Open();
    store->WriteInt("Open", "LastFile", 0);
    ScriptedPrompts prompts;
    CTarvoReportDlg dialog(nullptr, *store, &prompts);
    dialog.ShowMeasurementFile("/data/测量 数据/线路 2.tqr");
    EXPECT_EQ(Utf8(dialog.PathBox()->GetValue()), "/data/测量 数据/线路 2.tqr");
    EXPECT_EQ(dialog.Session().measurementPath, "/data/测量 数据/线路 2.tqr");
    EXPECT_FALSE(dialog.OpenLastBox()->GetValue());
}

TEST(MainDialog, ReportCommandWritesAWorkbookFromTheExample) {
    const char* examples = std::getenv("TARVO_EXAMPLES_DIR");
    ASSERT_NE(examples, nullptr);
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;
    tarvo::reports::ReportHeader header;
    header.grade = "二等";
    header.observer = "王五";
    prompts.headerAnswers = {header};
    // The report's name has Chinese characters and a space: a narrow text
    // becomes a path only through the UTF-8 helpers (Windows would read it
    // in the ANSI code page).
    const std::string output = Utf8FromPath(settings.Dir() / PathFromUtf8("记录 手簿"));
    prompts.saveAnswers = {output};
    CTarvoReportDlg dialog(nullptr, *store, &prompts);
    dialog.PathBox()->ChangeValue(
        wxString::FromUTF8(Utf8FromPath(PathFromUtf8(examples) / "several-runs.tqr")));
    dialog.LayoutBox()->SetSelection(0);
    dialog.OpenLastBox()->SetValue(true);

    wxCommandEvent press(wxEVT_BUTTON, tarvo::app::kReportId);
    dialog.ProcessWindowEvent(press);

    const std::filesystem::path written = PathFromUtf8(output + ".xls");
    ASSERT_TRUE(std::filesystem::exists(written));
    std::ifstream in(written, std::ios::binary);
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), 8);
    EXPECT_EQ(magic[0], 0xD0);
    EXPECT_EQ(magic[1], 0xCF);
    ASSERT_GE(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[prompts.messages.size() - 2].text, "报表生成完毕！");
    EXPECT_EQ(prompts.opened, std::vector<std::string>{output + ".xls"});
    EXPECT_EQ(dialog.Session().header.observer, "王五");

    // Then one warning of the values over the 二等 limits, the first ten listed.
    const auto& warning = prompts.messages.back();
    EXPECT_EQ(warning.caption, "TarvoReport");
    EXPECT_EQ(warning.icon, tarvo::reports::MessageIcon::Warning);
    EXPECT_EQ(warning.text.rfind("限差检查（二等，GB/T 12897-2006）：共 16 项超限，前 10 项：\n\n"
                                 "第1段测线 第6站：视线高度（后视1） 2.85118 m，限差 0.55–2.8 m\n",
                                 0),
              0u)
        << warning.text;
    EXPECT_EQ(std::count(warning.text.begin(), warning.text.end(), '\n'),
              1 + 10 + 1 + 2);  // heading, items, "……", the closing line
    EXPECT_NE(warning.text.find("报表已照常生成"), std::string::npos);
}

// No warning when nothing is over (四等 allows what 二等 does not), for a
// grade without limits, or when no report was written.
TEST(MainDialog, NoLimitWarningWithoutSomethingOverItsLimit) {
    const char* examples = std::getenv("TARVO_EXAMPLES_DIR");
    ASSERT_NE(examples, nullptr);
    const struct {
        const char* grade;
        bool save;
    } cases[] = {{"四等", true}, {"等外", true}, {"二等", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        TempSettings settings;
        auto store = settings.Open();
        ScriptedPrompts prompts;
        tarvo::reports::ReportHeader header;
        header.grade = c.grade;
        prompts.headerAnswers = {header};
        if (c.save) {
            prompts.saveAnswers = {Utf8FromPath(settings.Dir() / "out")};
        }  // otherwise the save dialog is cancelled
        CTarvoReportDlg dialog(nullptr, *store, &prompts);
        dialog.PathBox()->ChangeValue(
            wxString::FromUTF8(Utf8FromPath(PathFromUtf8(examples) / "several-runs.tqr")));
        dialog.LayoutBox()->SetSelection(0);
        dialog.OpenLastBox()->SetValue(false);
        wxCommandEvent press(wxEVT_BUTTON, tarvo::app::kReportId);
        dialog.ProcessWindowEvent(press);
        for (const auto& message : prompts.messages) {
            EXPECT_EQ(message.text.find("限差"), std::string::npos) << message.text;
        }
        EXPECT_EQ(std::filesystem::exists(settings.Dir() / "out.xls"), c.save);
    }
}

// The bytes of every report file the main dialog's report command writes for
// the example file in `layout`, by file name.
std::map<std::string, std::string> ExampleReports(int layout) {
    const char* examples = std::getenv("TARVO_EXAMPLES_DIR");
    EXPECT_NE(examples, nullptr);
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;
    tarvo::reports::ReportHeader header;
    header.grade = "三等";  // rounded distances and readings in Format 1
    header.temperature = "21.5";
    prompts.headerAnswers = {header};
    for (int run = 1; run <= 3; ++run) {  // one workbook, or one for each run
        prompts.saveAnswers.push_back(
            Utf8FromPath(settings.Dir() / PathFromUtf8("报表-" + std::to_string(run))));
    }
    CTarvoReportDlg dialog(nullptr, *store, &prompts);
    dialog.PathBox()->ChangeValue(
        wxString::FromUTF8(Utf8FromPath(PathFromUtf8(examples) / "several-runs.tqr")));
    dialog.LayoutBox()->SetSelection(layout);
    dialog.OpenLastBox()->SetValue(false);
    wxCommandEvent press(wxEVT_BUTTON, tarvo::app::kReportId);
    dialog.ProcessWindowEvent(press);
    EXPECT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.empty() ? "" : prompts.messages.back().text, "报表生成完毕！");
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(settings.Dir())) {
        if (entry.path().extension() == ".xls") {
            files[Utf8FromPath(entry.path().filename())] =
                tarvo::test_support::ReadAll(entry.path());
        }
    }
    return files;
}

// On a German or French desktop the program's locale start-up sets a decimal
// comma for the whole C library; the reports must not change by a byte.
TEST(MainDialog, ReportsUnderADecimalCommaLocaleAreTheCLocalesByteForByte) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(
            tarvo::command::IsFormatAvailable(static_cast<tarvo::reports::ReportFormat>(layout)));
        const auto plain = ExampleReports(layout);
        ASSERT_FALSE(plain.empty());
        for (const char* name : tarvo::test_support::kDecimalCommaLocales) {
            SCOPED_TRACE(name);
            tarvo::test_support::ScopedCLocale locale(name);
            ASSERT_TRUE(locale.HasDecimalComma()) << locale.Problem();
            const auto local = ExampleReports(layout);
            ASSERT_EQ(local.size(), plain.size());
            for (const auto& [file, bytes] : plain) {
                EXPECT_TRUE(local.at(file) == bytes) << file << " differs";
            }
        }
    }
}

TEST(AboutBox, CaptionTextsAndButton) {
    tarvo::app::CAboutDlg about(nullptr);
    EXPECT_EQ(Utf8(about.GetTitle()), "关于 TarvoReport");
    std::vector<std::string> texts;
    for (wxWindow* child : about.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(Utf8(text->GetLabel()));
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TarvoReport 3.32 版  Build 2014-09-05"),
              texts.end());
    ASSERT_NE(about.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(Utf8(about.FindWindow(wxID_OK)->GetLabel()), "确定(&O)");
}

#ifdef __WXMSW__
// The Windows build's About item: appended to the system menu under a
// separator, with the command the dialog answers in WM_SYSCOMMAND (a driven
// session of the program opens the About box through it).
TEST(MainDialog, SystemMenuHoldsTheAboutItem) {
    TempSettings settings;
    auto store = settings.Open();
    ScriptedPrompts prompts;
    CTarvoReportDlg dialog(nullptr, *store, &prompts);
    HMENU menu = ::GetSystemMenu(dialog.GetHWND(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = ::GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(::GetMenuItemID(menu, count - 1), static_cast<UINT>(tarvo::app::kAboutCommand));
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, count - 1, text, 128, MF_BYPOSITION);
    EXPECT_EQ(Utf8(wxString(text)), "关于 TarvoReport...");
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    ASSERT_TRUE(::GetMenuItemInfoW(menu, count - 2, TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
}
#endif
