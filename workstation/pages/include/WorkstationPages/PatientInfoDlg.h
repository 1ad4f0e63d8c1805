// The patient-information dialog "基本信息" of the network-case list: shows and edits the patient
// and hospital-visit data of one examination row in place, fills them from the hospital system by
// card number ("获取") and saves the examination to the server ("保存"), after which the page
// queries again and the dialog closes.
//
// An age entered in years is stored in days as the days since the same date that many years ago.
#pragma once

#include <WorkstationPages/NetCaseRequests.h>

#include <EcgCheckList.h>

#include <platform/ui/HostWindow.h>

#include <functional>

class ITimeConvert;

namespace workstation::pages {

class CPatientInfoDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // `requests` (not owned) are the session's when null; the time converter is the record
    // library's (none when it is missing).
    explicit CPatientInfoDlg(INetCaseRequests* requests = nullptr, QWidget* parent = nullptr);
    ~CPatientInfoDlg() override;

    // The records edited in place (not owned) and what re-queries the page after a save.
    void SetRecords(tagECGPatient* patient, ECGCheckListEx* caseRow, std::function<void()> requery);
    void SetTimeConvert(ITimeConvert* timeConvert) { time_ = timeConvert; }

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    void ShowRecord();
    void CollectFields();
    void FetchFromHis();
    void SavePatientInfo();

private:
    void CloseDialog();

    INetCaseRequests* requests_;
    ITimeConvert* time_ = nullptr;
    tagECGPatient* patient_ = nullptr;
    ECGCheckListEx* row_ = nullptr;
    std::function<void()> requery_;
    bool initialised_ = false;
};

}  // namespace workstation::pages
