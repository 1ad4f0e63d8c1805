// Map merging: the merge window, its map columns with their lead check boxes, and the hooks that
// give the diagnosis page its map tools.
#include <WorkstationLeadTools/MapMerge.h>
#include <WorkstationLeadTools/FastCombine.h>
#include <WorkstationLeadTools/MapCompare.h>
#include <WorkstationLeadTools/MapPickers.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationDrawing/GdiPlusLib.h>

#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>

#include <QCheckBox>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace workstation {
namespace {

// Shows several stored records side by side, each in a column where single leads can be switched
// off. CMergeMapDlg divides one page width among the columns and hands each its record through
// SetRecord, which names the check boxes, sizes the surfaces and draws. A click on a box reloads
// the record from its file, packs the checked leads to the front of the sample buffer and redraws,
// so the record itself is changed in memory. Scrolling redraws the column and can turn the page of
// boxes. The free functions do the arithmetic, and InstallMapTools passes the windows and dialogs
// to the page as callbacks.
constexpr int kMergeScrollBand = 18;

RECT MergeSurfaceRect(const QImage& surface) { return RECT{0, 0, surface.width(), surface.height()}; }

}  // namespace

// A code that is not listed counts as 12 leads, so the result is never zero.
// CMergeMapWnd::LeadCount bounds it by what the record really holds.
int LeadCountOfLayout(int code)
{
    switch (code) {
    case 16: case 17: case 19: case 21: return 15;
    case 32: case 33: case 35: case 36: case 37: return 16;
    case 64: case 65: case 67: case 68: case 69: return 18;
    case 20: case 80: case 129: return 3;
    case 34: return 4;
    case 66: return 6;
    case 130: return 1;
    default: return 12;
    }
}

// An inch is 25.4 mm, so 254 dpi makes 10 pixels per millimetre. The width stays fractional here;
// MergeColumns does the rounding.
double MergePageWidth(int dpi)
{
    return double(dpi) / 25.4 * kMergePageMm;
}

// Each right edge is worked out from the left border instead of adding up a rounded width, so
// rounding errors do not pile up. With left 0, width 100 and 3 columns the edges are 33, 66 and
// 100, giving widths of 33, 33 and 34. The second value of a pair is exclusive.
std::vector<std::pair<int, int>> MergeColumns(int left, double pageWidth, int n)
{
    std::vector<std::pair<int, int>> columns;
    if (n < 1) return columns;
    int start = left;
    for (int i = 0; i < n; ++i) {
        const int end = int(std::floor(double(left) + double(i + 1) * pageWidth / double(n)));
        columns.emplace_back(start, end);
        // The next column starts exactly where this one ends, so neighbours leave no gap and do
        // not overlap.
        start = end;
    }
    return columns;
}

// If a box were 50 pixels wide, a row of 230 would take 4 boxes, 12 leads would need 3 pages, and
// the 30 spare pixels would widen each box by 7 to 57.
SLeadBoxPaging LeadBoxPaging(int n, int rowWidth)
{
    SLeadBoxPaging paging;
    // At least one box per page, even in a row too narrow for it, because both lines below divide
    // by this value.
    paging.PerPage = std::max(rowWidth / kMergeBoxWidth, 1);
    paging.Pages = n > 0 ? (n + paging.PerPage - 1) / paging.PerPage : 0;
    paging.BoxWidth = kMergeBoxWidth + std::max(rowWidth, 0) % kMergeBoxWidth / paging.PerPage;
    return paging;
}

// The direction of the scroll decides, so an unchanged position keeps the page. One call turns at
// most one page, even after a long jump. With 3 pages of 100 steps, moving from 90 to 120 on page
// 1 gives page 2.
int NextLeadBoxPage(int page, int pages, int last, int position, int perPage)
{
    if (position > last) {
        if (position > perPage * page && page < pages) return page + 1;
    } else if (position < last) {
        if (page > 1 && position < perPage * page) return page - 1;
    }
    return page;
}

// The buffer holds lead after lead, perLead samples each. With perLead 2, samples 1 2 3 4 5 6 and
// only the last two leads checked, it becomes 3 4 5 6 5 6 and the result is 2. The tail keeps old
// values and the unchecked lead is lost, so the next choice needs freshly loaded samples.
int PackCheckedLeads(std::span<int16_t> samples, int perLead, int n, std::span<const bool> checked)
{
    if (perLead <= 0) return 0;
    // Only whole leads inside the buffer take part.
    n = std::min({n, int(checked.size()), int(samples.size() / size_t(perLead))});
    int c = 0;
    for (int k = 0; k < n; ++k) {
        if (!checked[size_t(k)]) continue;
        // c never passes k, so a lead only moves forward by whole leads: source and target do not
        // overlap, and no lead still to be visited is overwritten.
        if (c != k)
            std::copy_n(samples.begin() + std::ptrdiff_t(k) * perLead, perLead, samples.begin() + std::ptrdiff_t(c) * perLead);
        ++c;
    }
    return c;
}

// The first six names are fixed; from index 6 on the given names are used as far as they reach.
// With two names, k = 7 takes names[1] and k = 8 falls back to GetLeadName.
std::u16string MergeLeadName(int k, const std::vector<std::u16string>& names)
{
    if (k >= 6 && k < 6 + int(names.size())) return names[size_t(k - 6)];
    return platform::Utf8ToUtf16(GetLeadName(k));
}

// ---- one column ----

CMergeMapWnd::CMergeMapWnd(QWidget* parent) : CNaviStripWindow(parent)
{
    // All boxes are made once and later hidden by an empty geometry, so box i stands for lead i as
    // long as the window lives.
    for (int i = 0; i < kMergeLeadBoxes; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::number(kMergeFirstBoxId + i));
        box->setGeometry(QRect());
        box->setStyleSheet(QStringLiteral("QCheckBox { background: #FFFFFF; font-size: 11px; }"));
        // The clicked signal comes from the user, not from setChecked, so NameBoxes and the undo
        // in OnLeadBox can set boxes without starting OnLeadBox again.
        QObject::connect(box, &QCheckBox::clicked, this, [this, i](bool) { OnLeadBox(i); });
        boxes_[size_t(i)] = box;
    }
    // Named for a 12-lead layout until a record comes.
    NameBoxes(12);
}

CMergeMapWnd::~CMergeMapWnd() = default;

QCheckBox* CMergeMapWnd::LeadBox(int i) const
{
    return i >= 0 && i < kMergeLeadBoxes ? boxes_[size_t(i)].data() : nullptr;
}

// The smallest of three limits, so callers may index the boxes and the checked array with it.
// Layout code 16 asks for 15 leads, but a record holding 12 gives 12.
int CMergeMapWnd::LeadCount() const
{
    // Never more leads than the record's buffer holds.
    const int held = Record != nullptr ? NaviRecordLeadCount(*Record) : kMergeLeadBoxes;
    return std::min({LeadCountOfLayout(LayoutCode), held, kMergeLeadBoxes});
}

// Every named box is checked again, which drops the user's choice. It therefore belongs to binding
// a record, not to a resize or a click.
void CMergeMapWnd::NameBoxes(int n)
{
    for (int k = 0; k < kMergeLeadBoxes; ++k) {
        QCheckBox* box = boxes_[size_t(k)];
        if (box == nullptr) continue;
        if (k < n) {
            const std::u16string name = MergeLeadName(k, LeadNames);
            box->setText(QString::fromStdU16String(name));
            box->setChecked(true);
        } else {
            box->setChecked(false);
            box->setGeometry(QRect());
        }
    }
}

// Splits the client area from the bottom up into the scroll band, the box row and the waves. With
// a height of 300 and a box row of 20, the waves take 0 to 261, the boxes 262 to 281 and the band
// 282 to 299. PlaceScrollBar runs while WaveRect still has the full height.
void CMergeMapWnd::PlaceAreas()
{
    const QRect client = rect();
    WaveRect = client.adjusted(1, 0, -1, 0);
    PlaceScrollBar(this, true);
    WaveRect = client.adjusted(1, 0, -1, -kMergeScrollBand);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    boxRow_ = QRect(WaveRect.left(), WaveRect.bottom() + 1 - kMergeBoxRowHeight, WaveRect.width(), kMergeBoxRowHeight);
    WaveRect.setBottom(boxRow_.top() - 1);
    if (WaveRect.height() < 1) WaveRect.setHeight(1);
}

// Walks the leads in the same order as PackCheckedLeads, so entry i names the lead that is packed
// at place i.
void CMergeMapWnd::CollectCheckedLeadNames()
{
    shownNames_.clear();
    const int n = LeadCount();
    for (int k = 0; k < n; ++k)
        if (QCheckBox* box = boxes_[size_t(k)]; box != nullptr && box->isChecked())
            shownNames_.push_back(MergeLeadName(k, LeadNames));
}

// Needs sized surfaces and a background already drawn by DrawBackground; without them, or without
// a record, the old picture stays.
void CMergeMapWnd::DrawMerged()
{
    QImage& work = WorkSurface();
    const QImage& background = BackgroundSurface();
    if (work.isNull() || background.isNull() || Record == nullptr) return;
    // Starting from the background wipes the previous frame. The raw byte copy gives a true
    // picture only while both images share size and format.
    std::copy_n(background.constBits(), std::min(background.sizeInBytes(), work.sizeInBytes()), work.bits());
    {
        platform::ui::DeviceContext dc(&work);
        CGraphicsPtr graphics(&dc);
        const RECT area = MergeSurfaceRect(work);
        DrawLeads(graphics, Cells.data(), DrawnLayout, area, LayoutCode, FixedHeight, LeadCountOverride);
        // The drawn cells carry the names of the leads they now hold.
        for (size_t i = 0; i < shownNames_.size() && i < Cells.size(); ++i) {
            // The whole name is cleared first so that a shorter one leaves no tail. At most 31
            // units are copied, so the array needs 32 to stay terminated.
            std::fill(std::begin(Cells[i].Name), std::end(Cells[i].Name), u'\0');
            std::copy_n(shownNames_[i].data(), std::min<size_t>(shownNames_[i].size(), 31), Cells[i].Name);
        }
        const int scroll = ScrollPosition();
        DrawTraces(graphics, area, Cells.data(), DrawnLayout, scroll);
        DrawTimeRuler(graphics, area, Cells.data(), scroll);
    }
    update();
}

// Keeps a bare pointer, so the record must outlive the binding; null only unbinds it. The order
// matters: NameBoxes checks the boxes that CollectCheckedLeadNames reads, and PlaceAreas sets the
// areas before the drawing.
void CMergeMapWnd::SetRecord(CItCaseRecord* record)
{
    LeadNames.clear();
    Record = record;
    ResultBlock = record != nullptr ? &record->Result : nullptr;
    if (record == nullptr) return;
    LoadDisplaySettings();
    ValidateLayout();
    const int n = LeadCount();
    NameBoxes(n);
    PlaceAreas();
    SizeSurfaces();
    CollectCheckedLeadNames();
    LeadCountOverride = n;
    DrawBackground();
    DrawMerged();
    UpdateScrollRange();
    if (CQorScrollBar* bar = ScrollBar()) {
        static const char* const kHooked = "mergePaging";
        // The mark on the scroll bar keeps a second SetRecord from connecting again, which would
        // redraw several times per scroll step.
        if (!bar->property(kHooked).toBool()) {
            bar->setProperty(kHooked, true);
            QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int) {
                DrawMerged();
                PageLeadBoxes();
            });
        }
    }
    // PageLeadBoxes reads both fields, so they are reset first; otherwise the new record would
    // start from the old one's page.
    boxPage_ = 1;
    lastScroll_ = 0;
    PageLeadBoxes();
}

// Qt has already switched the box when this runs. Packing loses leads: once lead 0 has been
// unchecked, only the file can bring it back.
void CMergeMapWnd::OnLeadBox(int box)
{
    if (Record == nullptr || box < 0 || box >= kMergeLeadBoxes) return;
    // Every choice starts from the file, so that each lead is back in its place.
    std::filesystem::path file = Record->FilePath;
    if (file.empty()) {
        std::u16string downloaded;
        int custom = 0;
        // Whether the record file arrived is told by loading it, below.
        static_cast<void>(CItMgrFiles::GetInstance().DownloadCaseFiles(Record->Check, downloaded, custom));
        // With any other value of custom the path stays empty, and the choice is undone below.
        if (custom == 0) file = std::filesystem::path(downloaded);
    }
    // The probe loads first, so a file that cannot be read is found out before Record is touched.
    CItCaseRecord probe;
    if (file.empty() || probe.LoadFile(file) != kCaseOk || Record->LoadFile(file) != kCaseOk) {
        // Without the file the samples may be packed already: the choice is undone.
        if (QCheckBox* changed = boxes_[size_t(box)]) changed->setChecked(!changed->isChecked());
        return;
    }
    // Remembered so that the next click finds the file without another download.
    Record->FilePath = file;
    ResultBlock = &Record->Result;
    const int n = LeadCount();
    std::array<bool, kMergeLeadBoxes> checked{};
    for (int k = 0; k < n; ++k) checked[size_t(k)] = boxes_[size_t(k)] && boxes_[size_t(k)]->isChecked();
    const int perLead = Record->Wave.SampleCount;
    // Covers every lead the record holds, not just the n shown. A sample count of zero or less
    // gives 0, which skips the packing and leaves c at 0.
    const size_t total = perLead > 0 ? size_t(NaviRecordLeadCount(*Record)) * size_t(perLead) : 0;
    int c = 0;
    if (Record->Wave.Samples != nullptr && total > 0)
        c = PackCheckedLeads(std::span<int16_t>(Record->Wave.Samples, total), perLead, n,
                             std::span<const bool>(checked.data(), size_t(n)));
    CollectCheckedLeadNames();
    LeadCountOverride = c;
    DrawBackground();
    DrawMerged();
}

// Divides the scroll range evenly among the box pages: a maximum of 300 and 3 pages make 100 steps
// per page.
void CMergeMapWnd::PageLeadBoxes()
{
    const int n = LeadCount();
    const SLeadBoxPaging paging = LeadBoxPaging(n, boxRow_.width());
    const int limit = ScrollBar() != nullptr ? ScrollBar()->maximum() : 0;
    const int perPage = paging.Pages > 0 ? limit / paging.Pages : 0;
    const int position = ScrollPosition();
    const int page = NextLeadBoxPage(boxPage_, paging.Pages, lastScroll_, position, perPage);
    lastScroll_ = position;
    // A wider row needs fewer pages, so after a resize the old page may lie beyond the last. The
    // inner max keeps the bounds in order when there are no pages.
    boxPage_ = std::clamp(page, 1, std::max(paging.Pages, 1));
    for (int k = 0; k < kMergeLeadBoxes; ++k)
        if (QCheckBox* box = boxes_[size_t(k)]) box->setGeometry(QRect());
    const int first = paging.PerPage * (boxPage_ - 1);
    const int last = std::min(n, paging.PerPage * boxPage_);
    // With 12 leads and 5 boxes per page, page 3 places boxes 10 and 11 in the first two
    // positions.
    for (int k = first; k < last; ++k) {
        QCheckBox* box = boxes_[size_t(k)];
        if (box == nullptr) continue;
        box->setGeometry(boxRow_.left() + (k - first) * paging.BoxWidth, boxRow_.top(), paging.BoxWidth,
                         kMergeBoxRowHeight);
        box->show();
    }
}

void CMergeMapWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!WorkSurface().isNull()) painter.drawImage(WaveRect.topLeft(), WorkSurface());
}

void CMergeMapWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // PageLeadBoxes lays the boxes out in boxRow_, which PlaceAreas has just renewed.
    PlaceAreas();
    PageLeadBoxes();
    // Drawn again at the new size, with the leads and names chosen.
    if (Record != nullptr) {
        SizeSurfaces();
        DrawBackground();
        DrawMerged();
        UpdateScrollRange();
    }
}

// ---- the merge window ----

CMergeMapDlg::CMergeMapDlg(std::array<SMergeSlot, kMergeSlots>& mapSlots, int count, QWidget* parent)
    : QWidget(parent), mapSlots_(mapSlots), count_(count)
{
    SetPaintTarget(this);
    CreateMapWindows();
}

CMergeMapDlg::~CMergeMapDlg() = default;

CMergeMapWnd* CMergeMapDlg::Column(int i) const
{
    return i >= 0 && i < kMergeSlots ? children_[size_t(i)].data() : nullptr;
}

int CMergeMapDlg::Dpi() const
{
    return DpiOverride > 0 ? DpiOverride : logicalDpiX();
}

// Columns that exist are kept with their records and connections. All are collapsed to nothing, so
// those beyond the next count stay out of sight.
void CMergeMapDlg::CreateMapWindows()
{
    for (int i = 0; i < kMergeSlots; ++i) {
        auto& child = children_[size_t(i)];
        if (!child) {
            child = new CMergeMapWnd(this);
            child->setProperty("id", kMergeFirstChildId + i);
        }
        child->setGeometry(QRect());
    }
}

void CMergeMapDlg::ShowRecords(int count)
{
    CreateMapWindows();
    // The count indexes both the slots and the columns, so it must not exceed kMergeSlots.
    count_ = std::clamp(count, 0, kMergeSlots);
    PlaceColumns(true);
}

// A resize passes false, because SetRecord would check every box again and lose the lead choices.
void CMergeMapDlg::PlaceColumns(bool bindRecords)
{
    WaveRect = rect();
    SizeSurfaces();
    GridType = 1;
    DrawBackground();
    // The widths follow the page width at the screen's resolution, not the window, so the columns
    // may end before or beyond its right edge.
    const auto columns = MergeColumns(rect().left(), MergePageWidth(Dpi()), count_);
    for (int i = 0; i < count_; ++i) {
        CItCaseRecord* record = mapSlots_[size_t(i)].Record.get();
        CMergeMapWnd* child = children_[size_t(i)];
        // A slot without a record leaves its place empty; the columns after it do not move up.
        if (record == nullptr || child == nullptr) continue;
        child->setGeometry(columns[size_t(i)].first, rect().top(), columns[size_t(i)].second - columns[size_t(i)].first,
                           rect().height());
        child->show();
        if (bindRecords) child->SetRecord(record);
    }
    update();
}

void CMergeMapDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The columns follow the window; each keeps its record and its lead choices.
    if (count_ > 0) PlaceColumns(false);
}

void CMergeMapDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!BackgroundSurface().isNull()) painter.drawImage(QPoint(0, 0), BackgroundSurface());
}

// ---- the page's map tools ----

void InstallMapTools()
{
    // The callbacks capture nothing, so they depend on no object that might be gone when they are
    // called.
    SMapToolHooks hooks;
    hooks.CompareMaps = [](CItCaseRecord& current, const std::filesystem::path& path, const std::u16string& name,
                           QWidget* owner) {
        CCompareMapDlg dialog(&current, path, name);
        dialog.RunModal(owner);
    };
    hooks.AssociateMap = [](CItCaseRecord& record, QWidget* owner) {
        CAssociateMapDlg dialog(record);
        dialog.RunModal(owner);
    };
    hooks.PickStoredMap = [](QWidget* owner, std::filesystem::path& path, std::u16string& acquired) {
        CSelectMapDlg dialog(0);
        dialog.RunModal(owner);
        // The caller's path is overwritten even when nothing was chosen; an empty path is what
        // makes the result false.
        dialog.GetSelection(path, acquired);
        return !path.empty();
    };
    hooks.CreateMergeWindow = [](std::array<SMergeSlot, kMergeSlots>& mapSlots, int count, QWidget* parent) -> QWidget* {
        return new CMergeMapDlg(mapSlots, count, parent);
    };
    hooks.ShowMergeRecords = [](QWidget* window, int count) {
        // The cast gives null for a null or foreign window, and the call is then ignored.
        if (auto* merge = dynamic_cast<CMergeMapDlg*>(window)) merge->ShowRecords(count);
    };
    hooks.LeadTool = [](CAnalysisDiagnosis& page, const std::string& link) { RunLeadTool(page, link); };
    SetMapToolHooks(std::move(hooks));
}

void RegisterMapToolWindows(const std::function<void(const QString&, std::function<QWidget*()>)>& registrar)
{
    // Calling an empty std::function would throw.
    if (!registrar) return;
    registrar(QString::fromLatin1(kCompareMapAreaClass), [] { return new CCompareMapWnd; });
}

}  // namespace workstation
