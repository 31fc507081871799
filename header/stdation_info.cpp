#include "tarvo/header/stdation_info.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "tarvo/header/dialog_keys.h"

namespace tarvo::header {
namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Where each field stands, in dialog units: the label at x 13 or 129 and the
// field at x 55 or 171, on its row.
struct Place {
    int controlId;
    bool rightColumn;
    int y;
};

constexpr Place kPlaces[] = {
    {1001, false, 33},  {1002, true, 33},   {1004, false, 69},  {1014, true, 69},
    {1009, false, 88},  {1010, true, 88},   {1011, false, 107}, {1006, true, 107},
    {1012, false, 126}, {1015, false, 145},
};

}  // namespace

StdationInfo::StdationInfo(wxWindow* owner, SettingsStore& store, MessageFunction showMessage)
    : store_(store), showMessage_(std::move(showMessage)) {
    Create(owner, wxID_ANY, Wx("报表头"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    SetClientSize(ConvertDialogToPixels(wxSize(260, 196)));

    // Construction: every value empty, then the ten stored texts.
    reports::ReportHeader stored = LoadStoredTexts(store_);
    for (const EditField& field : kEditFields) {
        values_.*field.member = stored.*field.member;
    }

    CreateControls();
    // Initialisation: the values go into the controls while the lists are
    // still empty, then the lists are filled and their stored items selected.
    MoveValuesToControls();
    FillLists();

    Bind(wxEVT_BUTTON, &StdationInfo::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &StdationInfo::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &StdationInfo::OnClose, this);
    EnterPressesDefaultButton(*this, wxID_OK);
}

wxTextCtrl* StdationInfo::Edit(int controlId) const {
    for (std::size_t i = 0; i < kEditFields.size(); ++i) {
        if (kEditFields[i].controlId == controlId) {
            return edits_[i];
        }
    }
    return nullptr;
}

void StdationInfo::CreateControls() {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    auto label = [&](const char* text, bool rightColumn, int y) {
        new wxStaticText(this, wxID_STATIC, Wx(text), at(rightColumn ? 129 : 13, y + 2),
                         size(36, 10), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    };

    // Static parts first: they take no focus, so the tab order below is that
    // of the input controls alone. (wx owns child windows; they are freed with the dialog.)
    new wxStaticBox(this, wxID_STATIC, Wx("设置表头"), at(7, 4), size(245, 164));
    label("测量等级:", false, 16);
    label("天气:", false, 52);
    label("成像:", true, 52);
    label("日期:", true, 145);
    for (const Place& place : kPlaces) {
        for (const EditField& field : kEditFields) {
            if (field.controlId == place.controlId) {
                label(field.label, place.rightColumn, place.y);
            }
        }
    }

    auto edit = [&](int controlId) {
        for (const Place& place : kPlaces) {
            if (place.controlId != controlId)
                continue;
            auto* box =
                new wxTextCtrl(this, controlId, wxString(),
                               at(place.rightColumn ? 171 : 55, place.y), size(70, 14), wxTE_LEFT);
            for (std::size_t i = 0; i < kEditFields.size(); ++i) {
                if (kEditFields[i].controlId == controlId)
                    edits_[i] = box;
            }
        }
    };

    // Input controls in the tab order 1007, 1001, 1002, 1003, 1008, 1004,
    // 1006, 1009, 1010, 1011, OK, 1013, 1012, 1014, 1015, Cancel.
    grade_ = new wxChoice(this, kGradeId, at(55, 16), size(186, 14));
    edit(1001);
    edit(1002);
    weather_ = new wxComboBox(this, kWeatherId, wxString(), at(55, 52), size(70, 14), 0, nullptr,
                              wxCB_DROPDOWN);
    imaging_ = new wxComboBox(this, kImagingId, wxString(), at(171, 52), size(70, 14), 0, nullptr,
                              wxCB_DROPDOWN);
    edit(1004);
    edit(1006);
    edit(1009);
    edit(1010);
    edit(1011);
    auto* ok = new wxButton(this, wxID_OK, Wx("确定(&O)"), at(129, 173), size(55, 16));
    date_ = new wxDatePickerCtrl(this, kDateId, wxDefaultDateTime, at(171, 145), size(70, 14),
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    edit(1012);
    edit(1014);
    edit(1015);
    new wxButton(this, wxID_CANCEL, Wx("取消(&C)"), at(197, 173), size(55, 16));
    ok->SetDefault();
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_CANCEL);
}

void StdationInfo::MoveValuesToControls() {
    for (std::size_t i = 0; i < kEditFields.size(); ++i) {
        edits_[i]->ChangeValue(Wx(values_.*kEditFields[i].member));
    }
    grade_->SetSelection(wxNOT_FOUND);
    weather_->ChangeValue(Wx(values_.weather));
    imaging_->ChangeValue(Wx(values_.imaging));
}

void StdationInfo::FillLists() {
    auto fill = [this](auto* box, const auto& items, const char* entry) {
        for (const char* item : items)
            box->Append(Wx(item));
        const int index = StoredIndex(store_, entry);
        if (index >= 0 && index < static_cast<int>(items.size())) {
            box->SetSelection(index);
        } else {
            box->SetSelection(wxNOT_FOUND);
        }
    };
    fill(grade_, kGradeItems, "Graduate");
    fill(weather_, kWeatherItems, "Weather");
    fill(imaging_, kImagingItems, "Xiang");
    // An editable box whose item is not selected shows no text.
    if (weather_->GetSelection() == wxNOT_FOUND)
        weather_->ChangeValue(wxString());
    if (imaging_->GetSelection() == wxNOT_FOUND)
        imaging_->ChangeValue(wxString());
}

void StdationInfo::MoveControlsToValues() {
    values_.grade =
        grade_->GetSelection() == wxNOT_FOUND ? std::string() : Utf8(grade_->GetStringSelection());
    values_.weather = Utf8(weather_->GetValue());
    values_.imaging = Utf8(imaging_->GetValue());
    for (std::size_t i = 0; i < kEditFields.size(); ++i) {
        values_.*kEditFields[i].member = Utf8(edits_[i]->GetValue());
    }
    const wxDateTime day = date_->GetValue();
    values_.date = day.IsValid() ? LongDateText(day.GetYear(), day.GetMonth() + 1, day.GetDay())
                                 : std::string();
}

void StdationInfo::OnOk(wxCommandEvent&) {
    MoveControlsToValues();
    for (std::size_t i = 0; i < kEditFields.size(); ++i) {
        store_.WriteText(kInfoSection, kEditFields[i].entry, values_.*kEditFields[i].member);
    }
    // The list's own selection (a typed text that is no item stores -1).
    auto listIndex = [](auto* box) {
        const int index = box->GetSelection();
        return index == wxNOT_FOUND ? -1 : index;
    };
    store_.WriteInt(kInfoSection, "Graduate", listIndex(grade_));
    store_.WriteInt(kInfoSection, "Weather", listIndex(weather_));
    store_.WriteInt(kInfoSection, "Xiang", listIndex(imaging_));
    EndWith(wxID_OK);
}

void StdationInfo::OnCancel(wxCommandEvent&) {
    EndWith(wxID_CANCEL);
    if (showMessage_)
        showMessage_("确定不填写测段信息？");
}

void StdationInfo::OnClose(wxCloseEvent&) {
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    OnCancel(cancel);
}

void StdationInfo::EndWith(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

}  // namespace tarvo::header
