// The new-case dialog: the form in which an examination is registered before acquisition
// (patient identity, hospital numbers, requisition, clinical diagnosis).
//
// The opener sets the patient record and the case-list row of the case to change, or leaves
// both null for a new case, then runs the dialog modally. "保存" writes the form into those
// records in place (a change) or into the dialog's own new blocks (a new case), which the opener
// takes with NewCase() after the dialog ended with IDOK to register the examination and hand it
// to the acquisition window. "关闭" and the caption's close change nothing.
#pragma once

#include <EcgCheckList.h>
#include <platform/Time.h>
#include <platform/ui/HostWindow.h>

#include <cstdint>
#include <functional>
#include <optional>

class ITimeConvert;

namespace workstation {

// Units of the age combo "patient_age_type", in item order.
enum AgeUnit { kAgeYears = 0, kAgeMonths, kAgeWeeks, kAgeDays, kAgeHours };

// An age of `number` in `unit` as the days the patient record stores: years and months through
// the time converter (the days from that many years or months before today up to now), weeks as
// seven days, hours in whole days. Without a converter, years and months are counted on the
// calendar back from `today`. Negative numbers and unknown units give 0.
uint32_t AgeInDays(int number, int unit, ITimeConvert* timeConvert, const platform::SystemTime& today);

// The temporary patient's number at `now`: "%d%02d%02d%2d" of year, month, day and second.
QString TemporaryPatientNumber(const platform::SystemTime& now);

// A case filled in by the form: the examination and patient blocks of a new case.
struct NewCaseBlocks {
    tagECGCheckList exam{};
    tagECGPatient patient{};
};

class CNewCaseDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    using Clock = std::function<platform::SystemTime()>;

    // `timeConvert` (not owned) turns ages into days; null takes the case-file manager's.
    explicit CNewCaseDlg(ITimeConvert* timeConvert = nullptr, QWidget* parent = nullptr);
    ~CNewCaseDlg() override;

    // --- Opener fields, set before the dialog runs. ---
    tagECGPatient* m_patient = nullptr;     // the case to change; null for a new case
    ECGCheckListEx* m_checkList = nullptr;  // its case-list row; null for a new case
    uint8_t m_saveAndCheck = 0;             // toggled by "保存并检查"

    // Where the temporary patient takes the local time (tests set a fixed one).
    void SetClock(Clock clock);

    // The blocks of a new case after "保存" (null before, and for a change).
    const NewCaseBlocks* NewCase() const { return m_saved ? &m_newCase : nullptr; }

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    // Form actions (also reached through the buttons).
    void FillTemporaryPatient();
    void ClearForm();
    void SaveForm();

private:
    void ShowCase(const tagECGPatient& patient, const tagECGCheckList& exam);
    void WriteForm(tagECGPatient& patient, tagECGCheckList& exam) const;
    void CloseAnimated(int code);
    platform::SystemTime Now() const;

    // The age of the case being changed as the form shows it.
    struct ShownAge {
        QString text;
        int unit = 0;
        uint32_t days = 0;
    };

    ITimeConvert* m_timeConvert = nullptr;
    std::optional<ShownAge> m_shownAge;
    Clock m_clock;
    NewCaseBlocks m_newCase;
    bool m_saved = false;
};

}  // namespace workstation
