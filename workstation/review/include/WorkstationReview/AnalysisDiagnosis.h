// The diagnosis page of one case tab (layout page_diagnose): the toolbar and its popup menus, the
// patient and measurement fields, the feature and conclusion edits, the case wave panel shown
// through the program's wave host window, paging and single-lead mode, the search list and the
// phrase library. The main window binds it to its tab, offers it kit events and passes it the
// window messages 273 (menu commands), 3032 (parallel divider) and 1137 (texts).
#pragma once

#include <CaseQuery.h>
#include <GdiTypes.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationMeasure/CaliperResult.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/DlgReportHelper.h>
#include <WorkstationReview/MapTabs.h>

#include <platform/ui/Events.h>

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;
class QTableWidget;
class QWidget;

namespace platform::ui {
class DeviceContext;
class HostBase;
class KitMenu;
}  // namespace platform::ui

namespace workstation {

class CEcgWavePanel;
class ECGTabCtrl;

// Window messages the page takes.
inline constexpr uint32_t kMsgCommand = 273;
inline constexpr uint32_t kMsgParallelDivider = 3032;

// One entry of the data menu: the map tab it stands for (20: empty), its menu position, whether
// it is checked and its name.
struct SDataMenuEntry {
    int32_t TabIndex = 20;
    int32_t MenuPosition = 20;
    int32_t Checked = 0;
    std::u16string Name;
};
inline constexpr int kDataMenuEntries = 20;
inline constexpr int kFirstDataMenuId = 5050;
inline constexpr int kSearchRows = 100;

// The caption of a search type (1..4 by the field searched, any other: same name and sex).
QString SearchTypeCaption(int type);
// The query of a similar-case search: examinations from 1990-01-01 00:00:00 to today 23:59:59,
// newest advice first, every examination item and state.
void MakeSimilarCaseQuery(tagQueryConditon& condition);
// Ten-second paging of a window of `window` samples at scroll position `position` with scroll
// limit `limit` (layout code `layoutCode`): the new position, within 0 .. limit.
int PageBackTenSeconds(int window, int position, int limit, int layoutCode);
int PageForwardTenSeconds(int window, int position, int limit, int layoutCode);
// The text an edit gets when `added` is joined to its `current` text: empty when `added` is
// empty, else current, "\r\n" and added with leading and trailing CR/LF removed.
std::u16string JoinDiagnosisText(const std::u16string& current, const std::u16string& added);

// The page layout of a print id of the lead sets' print menus: 425..432 the twelve-lead layouts
// 0..7, 435..441 the fifteen-lead 16, 17, 18, 19, 20, 22, 23 and 445..451 the eighteen-lead 68,
// 64, 65, 67, 66, 70, 71 (as the view menus' items of the same names); -1 for another id.
int PrintLayoutCode(int printId);

// Paints one printed page into the drawing rectangle of a device context.
using CasePagePainter = std::function<void(platform::ui::DeviceContext& dc, RECT page)>;
// Prints one page painted by `paint`: on the default printer at once, or (`preview`) in the
// print-preview frame, from which it can be printed too.
using CasePrintRunner = std::function<void(const CasePagePainter& paint, bool preview, QWidget* owner)>;

class CAnalysisDiagnosis : public platform::ui::EventHandler {
public:
    CAnalysisDiagnosis();
    ~CAnalysisDiagnosis() override;
    CAnalysisDiagnosis(const CAnalysisDiagnosis&) = delete;
    CAnalysisDiagnosis& operator=(const CAnalysisDiagnosis&) = delete;

    // Finds "page_diagnose" under the tab's page window and the page's controls below it (a
    // missing one stays null).
    void BindPageWindows(QWidget* pageWindow);
    // Loads the case record from the path; on success shows it in the page's panel (made on
    // first use) through the wave host.
    void OpenCaseWave(const std::filesystem::path& path);
    // A kit event from the page or its controls; true when handled.
    bool ProcessEvent(const platform::ui::KitEvent& event);
    bool OnEvent(const platform::ui::KitEvent& event) override { return ProcessEvent(event); }
    // The messages 273, 3032 and 1137 (wParam and lParam of 1137: null-terminated UTF-16 texts
    // or null). True when handled (273 never is, so that other handlers see it too).
    bool ProcessWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result);

    // Whether the open case's feature or conclusion text differs from what was opened or last
    // saved (false without an open case).
    bool HasUnsavedChanges() const;

    void OnMenuCommand(int id);
    void SetFeatureAndResultText(const char16_t* feature, const char16_t* conclusion);
    void ToggleSingleLeadMode();
    void ToggleWaveViewMode();
    void TogglePullMeasure();
    // The screen calipers, modal, on the wave host with the case's sampling rate and length.
    void RunCalipers();
    void RunSimilarCaseQuery(int type);
    void FillCaseFields();
    // The measurement edits (heart rate, durations, intervals, axes, amplitudes) from a table.
    void FillMeasurementFields(const tagECGMeasurements& measurements);
    // The feature and conclusion texts the store keeps for the open examination, into the
    // edits and the case records (the record file does not carry them; where the file and the
    // store differ, the stored result is the one saved last). Nothing without a stored result.
    void ShowStoredResult();
    void AutoDiagnose();
    void ShowReportHelper();
    void PreviousLead();
    void NextLead();
    void PageTenSeconds(bool forward);
    void ToggleDataMenuEntry(int entry);
    // The toolbar save: the two edits into the record's texts, the case result saved, then the
    // notices; a failed save shows its error instead.
    void SaveConclusion();
    // The toolbar audit ("审核"), after the user confirms: online only, for an examination the
    // server holds in auditing (state 2). The two edits are saved as the audit result, the
    // conclusion is signed by the logged-in user (the signature's content is the conclusion
    // text) and the examination goes to the state audited (3). Offline, or for an examination
    // not in auditing, a message says why nothing was done.
    void AuditCase();
    // The signer of the open examination's stored signature, into the 审核医生 field: the name of
    // the logged-in user or of an auditing doctor of the user's hospital, else the signer's id.
    // Nothing without a signature.
    void ShowSigner(const std::u16string& appId);

    // ---- printing and export (CasePrint.cpp) ----
    // The program's printing of the case page (set once at start-up; unset: nothing prints).
    static void SetPrintRunner(CasePrintRunner runner);
    // The layout the case prints with: that of the print id chosen for the record's lead set;
    // while a combined block of 12, 15 or 18 leads is shown, that of the lead set it fills; -1
    // for a block of another count (printed one lead a row, as shown).
    int PrintLayout() const;
    // The printed case page: the patient and measurement fields and the texts as the page shows
    // them, then the lead waves of PrintLayout on ECG paper at the panel's speed and gain.
    void DrawCasePage(platform::ui::DeviceContext& dc, RECT page);
    // The case page as an A4 landscape picture at `dpi`.
    QImage RenderCasePage(int dpi);
    // "直接打印" (false) and "打印预览" (true).
    void PrintCase(bool preview);
    // The export items of "更多": 515 the page picture in the configured image format, 516 PDF,
    // 517 annotated-ECG XML, 518 DICOM, each to its export file of the case; the user is told
    // where it went, or that it failed.
    void ExportCase(int item);

    // The page's state, read by tests and the map tabs.
    std::array<int, 11> MenuIds{400, 410, 425, 435, 445, 455, 460, 465, 480, 490, 500};
    std::array<SDataMenuEntry, kDataMenuEntries> DataMenu{};
    CItCaseRecord& CaseRecord() { return *caseRecord_; }
    CEcgWavePanel* Panel() const { return panel_.get(); }
    CDlgReportHelper& ReportHelper() { return reportHelper_; }
    int SingleLeadMode() const { return singleLeadMode_; }
    int SingleLeadIndex() const { return singleLeadIndex_; }
    int DividerMode() const { return dividerMode_; }
    int PullMeasure() const { return pullMeasure_; }
    int SearchRowCount() const { return searchCount_; }
    QWidget* PageWindow() const { return page_.data(); }

    // ---- the map tabs (AnalysisDiagnosisMapTabs.cpp) ----
    // Shows the tab's map: a stored map from its file, a "Combine Lead" tab through the page's
    // derived record, a "Combine Wave" tab in the merge window; sets links and toolbar to suit.
    void SelectMapTab(int index);
    // SelectMapTab with the current tab (after a cancelled tool dialog).
    void ReselectMapTab();
    // Reuses or appends the "Combine Lead" tab with kind 1..3 and shows the first `leadCount`
    // rows of the combined block through the derived record; `source` lends its settings and
    // patient (never its samples; the derived record has no examination id).
    void ShowCombineLeadTab(const CItCaseRecord* source, int leadCount, int kind);
    // Reuses or appends the "Combine Wave" tab with kind 4..6 and shows the merge window.
    void ShowCombineWaveTab(int kind);
    // The n-th tab (1-based) showing a stored map, or -1.
    int FindStoredMapTab(int n);
    void OnDelCombine();
    void OnDelMerge();
    void OnDelMap();
    void OnCompareMap();
    void OnAssociateMap();
    // Loads the checked maps of the map list (at most four) into the merge slots and shows them.
    void ShowMergeWindow();
    // Removes tab `index` from the strip with its kind; its path and map-list entry follow.
    void RemoveMapTab(int index, bool found = true);
    void RemoveMapTabPath(int index);
    void RemoveMapListEntry(int index);
    // Registers the stored map of tab `index`: its path and (for tabs 0..19) its map-list entry.
    void RegisterStoredMap(int index, const std::filesystem::path& path, const std::u16string& name);
    // Appends a tab for a stored map and registers it; the new index, or -1 without a strip.
    int AddStoredMapTab(const std::filesystem::path& path, const std::u16string& name);
    // The kind of tab `index` (a tab never seen counts as a stored map and is entered as one).
    int MapTabKindOf(int index);
    std::filesystem::path MapTabPath(int index) const;
    int MapTabKindCount() const { return int(tabKinds_.size()); }
    int MapPathCount() const { return int(tabPaths_.size()); }
    int LastTabIndex() const { return lastTab_; }
    int CurrentMapTab() const;
    ECGTabCtrl* MapTabStrip() const;
    QWidget* MergeWindow() const { return mergeWindow_.data(); }
    // The record a "Combine Lead" tab shows (null until one was shown).
    CItCaseRecord* DerivedRecord() const { return derivedRecord_.get(); }
    // The record a stored-map tab shows (null until one was shown).
    CItCaseRecord* StoredMapRecord() const { return storedRecord_.get(); }

    SCombinedBlock CombinedBlock;
    // Low 16 bits 1 after an accepted combination; high 16 bits the last lead index of a lead
    // combination (the preset of a fast 15-lead one).
    int32_t CombineResult = 0;
    int CombineMode = 0;  // 1 lead combination, 2 fast 15, 3 fast 18
    std::array<SMergeSlot, kMergeSlots> MergeSlots;

private:
    enum MenuSlot { kList, kTool, kPrint12, kPrint15, kPrint18, kSpeed, kGain, kView12, kView15, kView18, kGrid };
    void PopupMenu(const QString& resource, const QString& anchorName, int markedId);
    void PopupDataMenu();
    void ShowLeadSetMenu(bool view);
    void ApplyLayout(int layoutCode);
    void ShowSingleLead(int lead);
    void SelectTwelveLeadView(int index);
    void RunToolMenu(int item);
    int Ask(const QString& text, const QString& caption = QString());
    void Notify(const QString& text, const QString& caption = QString());
    QWidget* Find(const QString& name) const;
    QWidget* Owner() const;

    QPointer<QWidget> page_;
    QPointer<QWidget> searchFrame_;
    QPointer<QTableWidget> searchList_;
    QPointer<QWidget> checkTab_;
    CDlgReportHelper reportHelper_;
    std::unique_ptr<CItCaseRecord> caseRecord_;
    // The feature and conclusion texts as opened or last saved: what "unsaved" compares with.
    std::optional<std::pair<std::u16string, std::u16string>> savedTexts_;
    void RememberSavedTexts();
    SCaliperResult caliperResult_{};  // the calipers' readings (they post it to the main window)
    int searchCount_ = 0;
    std::vector<ECGCheckListEx> searchRows_;
    std::vector<tagECGPatient> searchPatients_;
    std::vector<tagDeviceSet> searchDeviceSets_;
    std::vector<tagECGResult> searchResults_;
    QPointer<CDlgDrawWava> waveHost_;  // the program's one host window (it may go first)
    std::unique_ptr<CEcgWavePanel> panel_;
    int singleLeadMode_ = 0;
    int dividerMode_ = 0;
    int singleLeadIndex_ = 0;
    int pullMeasure_ = 0;

    // Map tabs.
    void BindMapTabs();
    bool HandleMapTabEvent(const platform::ui::KitEvent& event);
    int AppendDerivedTab(const char16_t* text, int kind, bool (*matches)(int));
    void SetLink(const char* name, bool enabled);
    void SetToolPos(const char* name, const char* pos);
    void SetMergeLinks();
    void HideMergeWindow();
    void ShowStoredMap(const std::filesystem::path& path);
    void ShowDerivedRecord(int leadCount);
    std::map<unsigned, int> tabKinds_;
    std::map<unsigned, std::filesystem::path> tabPaths_;
    int lastTab_ = -1;
    QPointer<ECGTabCtrl> mapStrip_;
    bool insertingTab_ = false;
    std::unique_ptr<CItCaseRecord> storedRecord_;
    std::unique_ptr<CItCaseRecord> derivedRecord_;
    QPointer<QWidget> mergeWindow_;
};

}  // namespace workstation
