#pragma once
// The report-header dialog: fourteen fields of the report header, most of them
// remembered in the settings store between uses.
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <array>
#include <functional>
#include <string>

#include "tarvo/header/header_fields.h"
#include "tarvo/header/settings_store.h"
#include "tarvo/reports/report_header.h"

namespace tarvo::header {

class StdationInfo : public wxDialog {
  public:
    // Shows a message after Cancel; the program passes a message box.
    using MessageFunction = std::function<void(const std::string&)>;

    StdationInfo(wxWindow* owner, SettingsStore& store, MessageFunction showMessage);

    // The fourteen values as last moved from the controls (after OK).
    const reports::ReportHeader& Values() const { return values_; }

    wxChoice* GradeBox() const { return grade_; }
    wxComboBox* WeatherBox() const { return weather_; }
    wxComboBox* ImagingBox() const { return imaging_; }
    wxDatePickerCtrl* DatePicker() const { return date_; }
    wxTextCtrl* Edit(int controlId) const;

  private:
    void CreateControls();
    void MoveValuesToControls();
    void MoveControlsToValues();
    void FillLists();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void EndWith(int code);

    SettingsStore& store_;
    MessageFunction showMessage_;
    reports::ReportHeader values_;
    wxChoice* grade_ = nullptr;
    wxComboBox* weather_ = nullptr;
    wxComboBox* imaging_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    std::array<wxTextCtrl*, 10> edits_{};
};

}  // namespace tarvo::header
