// Map merging: up to four stored ECGs side by side over 210 mm (an A4 width at the screen's
// resolution), each in its own column, where the physician chooses with a row of check boxes
// which leads of each map are drawn (the chosen leads packed together).
#pragma once

#include <WorkstationLeadTools/NaviDrawWave.h>
#include <WorkstationReview/MapTabs.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <span>
#include <utility>
#include <vector>

class QCheckBox;

namespace workstation {

inline constexpr int kMergeFirstChildId = 5023;
inline constexpr int kMergeFirstBoxId = 5028;
inline constexpr int kMergeLeadBoxes = 21;
inline constexpr int kMergeBoxRowHeight = 20;
inline constexpr int kMergeBoxWidth = 40;
inline constexpr double kMergePageMm = 210.0;

// Leads of a layout code (15, 16, 18, 3, 4, 6, 1 or 12 for any other code).
int LeadCountOfLayout(int layoutCode);
// Width of the merged page in pixels at `dpi`: dpi / 25.4 x 210.
double MergePageWidth(int dpi);
// The columns [start, end) of n maps from `left` over `pageWidth` pixels: column i ends at the
// integer part of left + (i + 1) x pageWidth / n, so the columns tile the page without drift.
std::vector<std::pair<int, int>> MergeColumns(int left, double pageWidth, int n);
// Check-box paging of n boxes in a row of `rowWidth` pixels.
struct SLeadBoxPaging {
    int PerPage = 1;   // boxes a page: row width / 40, at least 1
    int Pages = 0;     // ceil(n / PerPage)
    int BoxWidth = 40; // 40 + (row width mod 40) / PerPage
};
SLeadBoxPaging LeadBoxPaging(int n, int rowWidth);
// The page after a scroll from `last` to `position` (units per page `perPage`, `pages` pages).
int NextLeadBoxPage(int page, int pages, int last, int position, int perPage);
// Moves every checked lead k of the first n leads (samples per lead `perLead`) into slot c, c
// counting the checked leads before it; the slots from c on keep their samples. Returns c.
int PackCheckedLeads(std::span<int16_t> samples, int perLead, int n, std::span<const bool> checked);
// Name of lead k with the strip's lead-name array `names` (chest and extra leads from lead 6).
std::u16string MergeLeadName(int k, const std::vector<std::u16string>& names);

// One map's column (dragged to scroll, like every strip window).
class CMergeMapWnd : public CNaviStripWindow {
public:
    explicit CMergeMapWnd(QWidget* parent = nullptr);
    ~CMergeMapWnd() override;
    void SetRecord(CItCaseRecord* record);
    // The command of check box `box` (its state already changed).
    void OnLeadBox(int box);
    // Places the boxes of the current page (after SetRecord and scrolls that moved the view).
    void PageLeadBoxes();
    QCheckBox* LeadBox(int i) const;
    int BoxPage() const { return boxPage_; }
    QRect BoxRow() const { return boxRow_; }
    // Leads of the record's layout.
    int LeadCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceAreas();
    void NameBoxes(int n);
    void CollectCheckedLeadNames();
    void DrawMerged();

    std::array<QPointer<QCheckBox>, kMergeLeadBoxes> boxes_{};
    QRect boxRow_;
    int boxPage_ = 1;
    int lastScroll_ = 0;
    std::vector<std::u16string> shownNames_;
};

// The merge window over the diagnosis page's wave area (grid background, four columns).
class CMergeMapDlg : public QWidget, public CNaviDrawWave {
public:
    CMergeMapDlg(std::array<SMergeSlot, kMergeSlots>& mapSlots, int count, QWidget* parent = nullptr);
    ~CMergeMapDlg() override;
    // Binds the columns to the slots' records and draws them.
    void ShowRecords(int count);
    CMergeMapWnd* Column(int i) const;
    int Count() const { return count_; }
    // The screen resolution used for the page width (the window's logical dots per inch).
    int Dpi() const;
    int DpiOverride = 0;  // tests

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateMapWindows();
    // Lays the columns out over the window (and binds them to the slots' records).
    void PlaceColumns(bool bindRecords);

    std::array<SMergeSlot, kMergeSlots>& mapSlots_;
    int count_ = 0;
    std::array<QPointer<CMergeMapWnd>, kMergeSlots> children_{};
};

// Installs the diagnosis page's map-tool hooks: comparison, association, stored-map picker and
// the merge window.
void InstallMapTools();
// The real-window classes of the map tools (the comparison's wave area).
void RegisterMapToolWindows(const std::function<void(const QString&, std::function<QWidget*()>)>& registrar);

}  // namespace workstation
