#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "tarvo/header/header_fields.h"
#include "tarvo/header/stdation_info.h"
#include "temp_settings.h"

using tarvo::header::StdationInfo;

namespace {

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

// Presses a button of a dialog shown modally, once its event loop runs.
void PressWhenShown(wxDialog& dialog, int id, std::function<void()> before = {}) {
    dialog.CallAfter([&dialog, id, before] {
        if (before)
            before();
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(dialog.FindWindow(id));
        dialog.ProcessWindowEvent(press);
    });
}

}  // namespace

TEST(HeaderDialog, FirstUseShowsDefaultsAndOkStoresThem) {
    TempSettings settings;
    auto store = settings.Open();
    std::vector<std::string> messages;
    StdationInfo dialog(nullptr, *store, [&](const std::string& m) { messages.push_back(m); });

    EXPECT_EQ(Utf8(dialog.GetTitle()), "报表头");
    for (const auto& field : tarvo::header::kEditFields) {
        ASSERT_NE(dialog.Edit(field.controlId), nullptr) << field.entry;
        EXPECT_EQ(Utf8(dialog.Edit(field.controlId)->GetValue()), " ") << field.entry;
    }
    ASSERT_EQ(dialog.GradeBox()->GetCount(), 4u);
    EXPECT_EQ(Utf8(dialog.GradeBox()->GetString(3)), "四等");
    EXPECT_EQ(Utf8(dialog.GradeBox()->GetStringSelection()), "一等");
    ASSERT_EQ(dialog.WeatherBox()->GetCount(), 6u);
    EXPECT_EQ(Utf8(dialog.WeatherBox()->GetString(5)), "小雪");
    EXPECT_EQ(Utf8(dialog.WeatherBox()->GetValue()), "晴");
    EXPECT_EQ(Utf8(dialog.ImagingBox()->GetValue()), "模糊");
    EXPECT_TRUE(dialog.DatePicker()->GetValue().IsSameDate(wxDateTime::Today()));

    PressWhenShown(dialog, wxID_OK);
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    const auto& v = dialog.Values();
    EXPECT_EQ(v.grade, "一等");
    EXPECT_EQ(v.weather, "晴");
    EXPECT_EQ(v.imaging, "模糊");
    EXPECT_EQ(v.observer, " ");
    const wxDateTime today = wxDateTime::Today();
    EXPECT_EQ(v.date,
              tarvo::header::LongDateText(today.GetYear(), today.GetMonth() + 1, today.GetDay()));
    EXPECT_TRUE(messages.empty());

    auto reread = settings.Open();
    EXPECT_EQ(reread->ReadText("Info", "Line1").value_or("absent"), " ");
    EXPECT_EQ(reread->ReadInt("Info", "Graduate", 99), 0);
    EXPECT_EQ(reread->ReadInt("Info", "Xiang", 99), 0);
}

TEST(HeaderDialog, StoredValuesComeBackAndMinusOneLeavesABoxEmpty) {
    TempSettings settings;
    {
        auto store = settings.Open();
        store->WriteText("Info", "Line1", "张三");
        store->WriteText("Info", "Line2", "");  // cleared by the user: stays empty
        store->WriteInt("Info", "Graduate", 3);
        store->WriteInt("Info", "Weather", -1);
        store->WriteInt("Info", "Xiang", 7);  // beyond the list
    }
    auto store = settings.Open();
    StdationInfo dialog(nullptr, *store, {});
    EXPECT_EQ(Utf8(dialog.Edit(1001)->GetValue()), "张三");
    EXPECT_EQ(Utf8(dialog.Edit(1002)->GetValue()), "");
    EXPECT_EQ(Utf8(dialog.Edit(1004)->GetValue()), " ");
    EXPECT_EQ(Utf8(dialog.GradeBox()->GetStringSelection()), "四等");
    EXPECT_EQ(dialog.WeatherBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Utf8(dialog.WeatherBox()->GetValue()), "");
    EXPECT_EQ(Utf8(dialog.ImagingBox()->GetValue()), "");

    // A weather text of the user's own reaches the report; only the list's
    // selection (none) is stored.
    PressWhenShown(dialog, wxID_OK,
                   [&] { dialog.WeatherBox()->ChangeValue(wxString::FromUTF8("大风")); });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Values().weather, "大风");
    EXPECT_EQ(dialog.Values().imaging, "");
    EXPECT_EQ(dialog.Values().grade, "四等");
    auto reread = settings.Open();
    EXPECT_EQ(reread->ReadInt("Info", "Weather", 99), -1);
    EXPECT_EQ(reread->ReadInt("Info", "Xiang", 99), -1);
    EXPECT_EQ(reread->ReadText("Info", "Line2").value_or("absent"), "");
}

TEST(HeaderDialog, CancelStoresNothingAndAsksAfterwards) {
    TempSettings settings;
    auto store = settings.Open();
    std::vector<std::string> messages;
    StdationInfo dialog(nullptr, *store, [&](const std::string& m) { messages.push_back(m); });
    PressWhenShown(dialog, wxID_CANCEL, [&] { dialog.Edit(1001)->ChangeValue("changed"); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(messages, std::vector<std::string>{"确定不填写测段信息？"});
    EXPECT_FALSE(settings.Open()->ReadText("Info", "Line1").has_value());
}

TEST(HeaderDialog, TabOrderAndLayoutFollowTheDialogUnits) {
    TempSettings settings;
    auto store = settings.Open();
    StdationInfo dialog(nullptr, *store, {});
    std::vector<int> focusable;
    for (wxWindow* child : dialog.GetChildren()) {
        if (child->AcceptsFocus() || dynamic_cast<wxButton*>(child))
            focusable.push_back(child->GetId());
    }
    const std::vector<int> expected = {1007, 1001, 1002,    1003, 1008, 1004, 1006, 1009,
                                       1010, 1011, wxID_OK, 1013, 1012, 1014, 1015, wxID_CANCEL};
    EXPECT_EQ(focusable, expected);
    EXPECT_EQ(dialog.FindWindow(1014)->GetPosition(),
              dialog.ConvertDialogToPixels(wxPoint(171, 69)));
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetPosition(),
              dialog.ConvertDialogToPixels(wxPoint(197, 173)));
    EXPECT_EQ(dialog.GetClientSize(), dialog.ConvertDialogToPixels(wxSize(260, 196)));
}

TEST(SettingsStore, RoundTripThroughTheFile) {
    TempSettings settings;
    {
        auto store = settings.Open();
        EXPECT_EQ(store->ReadInt("Format", "Type", 0), 0);
        EXPECT_FALSE(store->ReadText("Info", "Line3").has_value());
        store->WriteInt("Format", "Type", -1);
        store->WriteText("Info", "Line3", " 前后有空格 ");
    }
    auto store = settings.Open();
    EXPECT_EQ(store->ReadInt("Format", "Type", 0), -1);
    EXPECT_EQ(store->ReadText("Info", "Line3").value_or(""), " 前后有空格 ");
}
