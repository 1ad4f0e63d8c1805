// Two small modal dialogs of the case-list pages: the follow-up registration dialog, which shows
// one follow-up entry, and the wave-test dialog, which shows the first lead of a case record.
#pragma once

#include <CaseQuery.h>

#include <platform/ui/HostWindow.h>

namespace workstation {
class CItCaseRecord;
}

namespace workstation::pages {

// One follow-up entry as the follow-up page hands it over (464 bytes).
struct tagFollowupEntry {
    QuerySystemTime RangeBegin;  // the follow-up page's search range; not read by the dialog
    QuerySystemTime RangeEnd;
    QuerySystemTime SetDate;     // when the follow-up was set
    QuerySystemTime RegDate;     // when it was registered
    char16_t SetDoctor[50];
    char16_t RegDoctor[50];
    char16_t PatientName[50];
    char16_t Phone[50];
};
static_assert(sizeof(tagFollowupEntry) == 464);

// The result both ways of closing the follow-up dialog end with.
inline constexpr int kFollowupDialogClosed = 16;

// "%4d-%02d-%02d %02d:%02d:%02d" of a date; a null text for year 0 (the field is left as it is).
QString FollowupDateText(const QuerySystemTime& date);

class CRegFollowupDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // `entry` (not owned) may be null: the edits then stay as the layout has them.
    explicit CRegFollowupDlg(QWidget* opener = nullptr, const tagFollowupEntry* entry = nullptr);
    ~CRegFollowupDlg() override;

    void SetEntry(const tagFollowupEntry* entry) { entry_ = entry; }
    // Fills the edits from the entry.
    void ShowEntry();

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnClose() override;

private:
    // Hides the window with its animation and ends the dialog with 16.
    void CloseWithAnimation();

    QWidget* opener_;
    const tagFollowupEntry* entry_;
};

class CWaveTestDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // `record` (not owned) is the case record shown.
    explicit CWaveTestDlg(CItCaseRecord* record = nullptr);
    ~CWaveTestDlg() override;

    void SetCaseRecord(CItCaseRecord* record) { record_ = record; }
    bool Initialised() const { return initialised_; }

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnSize(int sizeType) override;

private:
    CItCaseRecord* record_;
    bool initialised_ = false;
};

// Runs the wave-test dialog modally, without owner, on `record`.
void OpenWaveTest(CItCaseRecord& record);

}  // namespace workstation::pages
