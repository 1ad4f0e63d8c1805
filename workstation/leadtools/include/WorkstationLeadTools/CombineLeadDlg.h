// The lead combination dialog (layout page_CombineLead): builds one recording of up to 21 leads
// from leads of several stored examinations of the same patient. The left side lists the
// patient's examinations, the leads taken so far and the result; the wave area shows either the
// examination being picked from or the combination built so far.
//
// The combination is kept as a block of 21 rows of 10000 samples in the target record: row k
// always starts at sample k x 10000, a source shorter than 10000 samples leaves the rest of its
// row zero and a longer one gives its first 10000.
#pragma once

#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationLeadTools/LeadCombineDlg.h>
#include <platform/ui/HostWindow.h>

#include <QComboBox>
#include <QPointer>
#include <QTableWidget>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace workstation {

inline constexpr int kCombineRows = 21;
inline constexpr int kCombineRowSamples = 10000;
inline constexpr int kCombineBlockSamples = kCombineRows * kCombineRowSamples;
inline constexpr int kCombineNameUnits = 32;
inline constexpr int kCombineCaseRows = 50;

// The name a combined lead gets from Modify: "name(remark)", never longer than 31 units (the
// remark is cut to 29 - length of the name, and whatever still does not fit is cut off).
std::u16string CombinedLeadName(std::u16string_view name, std::u16string_view remark);
// Copies at most 31 units of `text` into a 32-unit slot, zero-filled.
void SetCombinedName(char16_t (&slot)[kCombineNameUnits], std::u16string_view text);
// Copies the first min(N, 10000) samples of lead `lead` of `source` into row `row` of `block`
// (21 x 10000 samples) and zeroes the rest of the row. False (nothing copied) for a lead the
// source does not hold or a row outside the block.
bool CopyLeadIntoRow(const CItCaseRecord& source, int lead, int16_t* block, int row);
// Gives the record a fresh zeroed block of 21 x 10000 samples (its old buffer is freed) with
// 10000 samples per lead.
void GiveCombinedBlock(CItCaseRecord& record);

class CCombineLeadDlg : public platform::ui::HostDialog {
public:
    // The target record receives the combined samples (its sample buffer is replaced by a zeroed
    // block of 21 rows; its patient block chooses the examinations listed); `names` is the
    // caller's buffer of 21 names of 32 units.
    CCombineLeadDlg(CItCaseRecord* target, char16_t (*names)[kCombineNameUnits], QWidget* parent = nullptr);
    ~CCombineLeadDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Lists the examinations of the target's patient (request kind 13, newest first, 50 rows).
    void QueryPatientCases();
    // Loads the examination of case row `row` as the source; false when it is refused (state 2
    // online, locked, a long-term kind, a failed fetch, no record file to download). A record
    // file that did not arrive loads nothing but counts as success.
    bool LoadCaseRow(int row);
    // Adds lead `lead` of the source when that lead of the selected row was not taken yet and
    // the combination has room. True when it was added.
    bool AddLead(int lead);
    void AddAll();
    void AddAtropine();
    void AddLimb();
    void AddV123();
    void Modify(const std::u16string& remark);
    void MoveUp();
    void MoveDown();
    void Clear();
    void SelectCaseRow(int row);
    void SelectResultRow(int row);
    void RedrawWave();
    // The display name of lead `lead` of the source.
    std::u16string DisplayName(int lead) const;

    int OkFlag() const { return ok_; }
    int LastIndex() const { return last_; }
    int CaseRowCount() const { return rowCount_; }
    int SelectedCaseRow() const { return selectedCase_; }
    int SelectedResultRow() const { return selectedResult_; }
    bool Taken(int row, int lead) const;
    CItCaseRecord* Source() const { return source_.get(); }
    CItCaseRecord* Target() const { return target_; }
    CLeadCombineDlg* WaveView() const { return wave_.data(); }
    QTableWidget* CaseList() const { return caseList_.data(); }
    QTableWidget* ResultList() const { return resultList_.data(); }
    float Speed() const;
    float Gain() const;

private:
    void AppendLead(int lead);
    void RewriteTakenColumn();
    void SetActionsEnabled(bool adding);
    void SwapResultRows(int a, int b, int listA, int listB);
    void Close();

    CItCaseRecord* target_ = nullptr;
    char16_t (*names_)[kCombineNameUnits] = nullptr;
    std::unique_ptr<CItCaseRecord> source_;
    int rowCount_ = 0;
    int total_ = 0;
    std::vector<ECGCheckListEx> rows_;
    std::vector<tagECGPatient> patients_;
    std::vector<tagDeviceSet> deviceSets_;
    std::vector<tagECGResult> results_;
    int selectedCase_ = -1;
    int selectedResult_ = -1;
    std::array<std::array<int, kCombineRows>, kCombineCaseRows> taken_{};
    int last_ = -1;
    int ok_ = 0;
    QPointer<CLeadCombineDlg> wave_;
    QPointer<QTableWidget> caseList_;
    QPointer<QTableWidget> resultList_;
    QPointer<QComboBox> speedCombo_;
    QPointer<QComboBox> gainCombo_;
};

}  // namespace workstation
