/*
 * Builds the segment page: a list of segment types with counts, a histogram of segment begins per
 * minute, and the segment widget below them. FillList keeps m_vecLineTypes in step with the list
 * rows, so a selected row becomes a type that ShowType hands to the widget, its panel and the
 * histogram. CreateSubWnd makes the lower windows after the list has been set up, which is why
 * other methods test them for null. UpdateWnd refills the list after a data change and tries to
 * keep the selected type.
 */
#include <HolterTemplates/DlgSegmentMain.h>

#include <HolterTemplates/DlgSegmentWidget.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterPageParts/ReviewCommon.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QListWidget>
#include <QResizeEvent>

#include <algorithm>

using namespace holter_templates;

namespace {

constexpr unsigned IDS_ALL_TYPES = 30543;
constexpr unsigned IDS_SEGMENT_CAPTION = 30544;
constexpr unsigned IDS_SEGMENT_COUNT = 30545;
constexpr int kPlotLeft = 31;
constexpr int kSegmentMainListWidth = 150;
constexpr int kTopHeight = 200;

// The engine's saved segments: event type and count, in the map's order.
std::vector<std::pair<int, int>> SegmentCounts()
{
    std::vector<std::pair<int, int>> out;
    HolterSegmentMap* map = CHolterDataManager::GetInstance()->GetSementRst();
    if (map == nullptr)
        return out;
    for (int i = 0; i < map->GetSize(); ++i) {
        int key = 0;
        CHolterVectorData<SSegment>* list = nullptr;
        if (map->GetAt(i, &key, &list) && list != nullptr)
            out.emplace_back(key, list->GetSize());
    }
    return out;
}

}  // namespace

// ---- histogram ----

CDlgSegmentHis::CDlgSegmentHis() : CDlgTimeEventHis(IDD_TIME_SEGMENT_HISTOGRAM, nullptr)
{
    m_bkColour = RGB(238, 246, 252);
    m_nCaptionId = IDS_SEGMENT_CAPTION;
    m_pszRangeEnd = " - %H:%M";
    m_nCountTextId = IDS_SEGMENT_COUNT;
}

// Rounds up to the next full minute: 60000 ms is minute 1, 60001 ms is minute 2, and only position
// 0 falls in minute 0.
int CDlgSegmentHis::MinuteOfBegin(int64_t position, int sampleRate)
{
    const int64_t ms = holter_review::SampleToMs(position, sampleRate);
    return static_cast<int>((ms + 59999) / 60000);
}

// Groups the segment begins by minute. The tallest minute sets the top of the y axis, with a floor
// of 4 so that the step, a quarter of it, never becomes 0; a tallest minute of 10 gives a step of
// 2.
void CDlgSegmentHis::InitData()
{
    m_mapMinutes.clear();
    std::vector<SSegment> segments;
    CHolterDataGetSingleton::GetInstance()->GetSegment(segments, static_cast<EEventType>(m_nSegmentType));
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    size_t longest = 0;
    for (const SSegment& s : segments) {
        std::vector<int>& list = m_mapMinutes[MinuteOfBegin(s.Begin, rate)];
        list.push_back(s.Begin);
        longest = std::max(longest, list.size());
    }
    m_nYMax = std::max(4, static_cast<int>(longest));
    m_nYStep = m_nYMax / 4;
    m_nYMin = 0;
}

// With update false only the type is stored, which suits the time before the window exists.
// Otherwise the data must come first, then the scales, then the band, since each step uses the one
// before.
void CDlgSegmentHis::SetSegmentType(int type, bool update)
{
    m_nSegmentType = type;
    if (!update)
        return;
    InitData();
    CalcScales();
    if (!m_mapMinutes.empty()) {
        // The ordered map gives the first and last minute directly, and the band reaches 10 pixels
        // beyond both. At scale 0.5, minutes 100 to 900 give 31 + 50 - 10 = 71 and 31 + 450 + 10 =
        // 491. A type without segments leaves the band where it was.
        m_nPressX = std::max(kPlotLeft + static_cast<int>(m_mapMinutes.begin()->first * m_fXScale) - 10, kPlotLeft);
        m_nReleaseX = std::min(kPlotLeft + static_cast<int>(m_mapMinutes.rbegin()->first * m_fXScale) + 10, width());
    }
    CalcSelectedPos();
    // Qualified because the parameter named update hides the method.
    CVelmoraBaseWnd::update();
}

void CDlgSegmentHis::resizeEvent(QResizeEvent* event)
{
    // The band stays where the segments put it; only the scales follow the new size.
    const int press = m_nPressX;
    const int release = m_nReleaseX;
    CDlgTimeEventHis::resizeEvent(event);
    m_nPressX = press;
    m_nReleaseX = release;
    CalcScales();
    CalcSelectedPos();
}

// ---- page ----

CDlgSegmentMain::CDlgSegmentMain(QWidget* parent) : CVelmoraBaseWnd(IDD_SEGMENT_MAIN, parent)
{
    m_pList = platform::ui::FindChildById<QListWidget>(this, IDC_SEGMENT_TYPE_LIST);
    // A template without the list gets one here, so the other methods can use m_pList without a
    // null test.
    if (m_pList == nullptr) {
        m_pList = new QListWidget(this);
        m_pList->setProperty("id", IDC_SEGMENT_TYPE_LIST);
    }
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt reports row -1 when the list loses its current row; that is no choice of a type.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            OnSelChange(row);
    });
}

CDlgSegmentMain::~CDlgSegmentMain() { DestroyWindow(); }

bool CDlgSegmentMain::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CDlgSegmentMain::OnInitDialog()
{
    FillList(-1);
    if (m_pList->count() > 0) {
        // The signal is held back, so selecting the last line, which stands for all types, does
        // not run OnSelChange.
        const QSignalBlocker quiet(m_pList);
        m_pList->setCurrentRow(m_pList->count() - 1);
        m_nCurrentType = 0;
    }
}

// Rebuilds the list and m_vecLineTypes together and returns the row of keepType, or -1. Types 3
// and 7 with 4 and 2 segments give rows 0 and 1 plus an all-types row 2 with total 6; keepType 7
// then returns 1. Signals are blocked because clearing the list would otherwise report selection
// changes.
int CDlgSegmentMain::FillList(int keepType)
{
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    m_vecLineTypes.clear();
    const std::vector<std::pair<int, int>> counts = SegmentCounts();
    if (counts.empty())
        return -1;
    int kept = -1;
    int total = 0;
    for (const auto& [type, count] : counts) {
        const QString text = QString::fromStdString(CConvertString::ConvertEventType(static_cast<EEventType>(type))) +
                             QStringLiteral("(%1)").arg(count);
        auto* item = new QListWidgetItem(text, m_pList);
        item->setData(Qt::UserRole, type);
        if (type == keepType)
            kept = static_cast<int>(m_vecLineTypes.size());
        m_vecLineTypes.push_back(type);
        total += count;
    }
    auto* all = new QListWidgetItem(QString::fromStdString(FormatRcString(IDS_ALL_TYPES, "%d", {total})), m_pList);
    // The all-types line carries kAllSegmentTypesItem as item data but type 0 in m_vecLineTypes.
    // UpdateWnd recognises it by the first, and ShowType receives the second.
    all->setData(Qt::UserRole, kAllSegmentTypesItem);
    m_vecLineTypes.push_back(0);
    return kept;
}

void CDlgSegmentMain::ShowType(int type)
{
    m_nCurrentType = type;
    if (m_pWidget != nullptr) {
        // Stored on the widget as well, so the type is known there even while it has no panel.
        m_pWidget->m_nSegmentType = type;
        if (CDlgSegmentWavePanel* panel = m_pWidget->Panel())
            panel->SetSegmentType(type, true);
    }
    if (m_pHis != nullptr)
        m_pHis->SetSegmentType(type, true);
}

// A user's choice starts on page one, so the panel is reset before the new type loads. UpdateWnd
// calls ShowType directly and thereby leaves the page position to the panel.
void CDlgSegmentMain::OnSelChange(int row)
{
    if (row < 0 || row >= static_cast<int>(m_vecLineTypes.size()))
        return;
    if (m_pWidget != nullptr)
        if (CDlgSegmentWavePanel* panel = m_pWidget->Panel())
            panel->ResetToFirstPage();
    ShowType(m_vecLineTypes[static_cast<size_t>(row)]);
}

void CDlgSegmentMain::CreateSubWnd()
{
    const QRect c = rect();
    m_pList->setGeometry(c.left(), c.top(), kSegmentMainListWidth, kTopHeight);
    m_pHis = new CDlgSegmentHis();
    // Only the type is set before Create. The call with true follows once the geometry is known,
    // because the scales and the band depend on the width.
    m_pHis->SetSegmentType(m_nCurrentType, false);
    m_pHis->Create(IDD_TIME_SEGMENT_HISTOGRAM, this);
    m_pHis->setGeometry(c.left() + 155, c.top(), std::max(0, c.width() - 155), kTopHeight);
    m_pHis->show();
    m_pHis->SetSegmentType(m_nCurrentType, true);
    m_pWidget = new CDlgSegmentWidget(this);
    m_pWidget->m_nSegmentType = m_nCurrentType;
    m_pWidget->Create(IDD_SEGMENT_WIDGET, this);
    m_pWidget->setGeometry(c.left(), c.top() + kTopHeight, c.width(), std::max(0, c.height() - kTopHeight));
    m_pWidget->show();
    m_pWidget->CreateSubWnd();
}

void CDlgSegmentMain::UpdateWnd()
{
    // The old row and data are read first, since FillList deletes the items and oldItem must not
    // be used after it.
    const int oldRow = m_pList->currentRow();
    const QListWidgetItem* oldItem = m_pList->currentItem();
    const int oldData = oldItem != nullptr ? oldItem->data(Qt::UserRole).toInt() : -1;
    const int kept = FillList(oldData);
    const int lines = m_pList->count();
    if (lines == 0) {
        if (m_pWidget != nullptr)
            if (CDlgSegmentWavePanel* panel = m_pWidget->Panel())
                panel->ReloadSegments();
        if (m_pHis != nullptr)
            m_pHis->SetSegmentType(m_nCurrentType, true);
        return;
    }
    // The all-types line stays selected, then a type that still exists; otherwise the old row
    // number is reused within the new range. If the last of four lines was selected and three
    // remain, row 3 becomes 2.
    int row = 0;
    if (oldData == kAllSegmentTypesItem)
        row = lines - 1;
    else if (kept >= 0)
        row = kept;
    else
        row = std::clamp(oldRow, 0, lines - 1);
    {
        const QSignalBlocker quiet(m_pList);
        m_pList->setCurrentRow(row);
    }
    ShowType(m_vecLineTypes[static_cast<size_t>(row)]);
}

// Clearing both pointers makes a second call harmless, and the destructor does call this again.
void CDlgSegmentMain::DestroyWindow()
{
    delete m_pWidget;
    m_pWidget = nullptr;
    delete m_pHis;
    m_pHis = nullptr;
}

bool CDlgSegmentMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    if (message == WM_HOLTER_PAGE_INFO) {
        // Page numbers are passed one level up, with both parameters unchanged.
        platform::ui::PostWindowMessage(parentWidget(), message, wParam, lParam);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
