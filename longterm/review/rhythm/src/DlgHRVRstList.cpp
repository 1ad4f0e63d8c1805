/*
 * Lists the HRV results of a recording, one row per five-minute segment, in a table with a time
 * column followed by the columns that kColumns describes. OnCreate leads through OnInitDialog to
 * FillList, which reads two engine containers: the records, whose index is the row number, and the
 * set of accepted segment indices. A segment that is not accepted keeps its row and time label but
 * shows dashes. The table control does the drawing, and resizeEvent keeps it inside a fixed
 * margin.
 */
#include <HolterRhythm/DlgHRVRstList.h>

#include "HrvTable.h"
#include "RhythmDrawing.h"

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/Layout.h>

#include <QResizeEvent>

#include <array>
#include <vector>

using rhythm::Text;

namespace {

constexpr unsigned IDS_SEGMENT_TIME = 43550;
constexpr unsigned IDS_HRVRSTLIST_TRIANGULAR_INDEX = 43549;
// Five minutes, 5 x 60 x 1000. It serves the time labels alone, so it has to agree with the
// segment length behind the engine's records. A recording of 24 hours gives 86400000 / 300000 =
// 288 rows.
constexpr int64_t kSegmentMs = 300000;

// One value column: heading (a language text when `textId` is set), width, and the value of a
// record; integer columns print "%d", the others "%.1f".
struct SSegmentColumn {
    const char* heading;
    unsigned textId;
    int width;
    bool integer;
    double (*value)(const HHRV_Out_Parameter&);
};

// One entry fewer than the table has columns, because column 0 is the time; column c therefore
// reads entry c - 1. A missing entry would still compile and leave a null `value` that FillList
// calls for accepted rows.
constexpr std::array<SSegmentColumn, kHrvSegmentListColumns - 1> kColumns = {{
    {"Mean NN(ms)", 0, 100, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.MeanNN; }},
    {"SDNN(ms)", 0, 80, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.SDNN; }},
    {"Mean HR(bpm)", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.MeanHR; }},
    {"RMSSD(ms)", 0, 90, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.RMSSD; }},
    {"SDSD(ms)", 0, 80, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.SDSD; }},
    {"NN50 #", 0, 80, true, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.NN50; }},
    {"pNN50 %", 0, 80, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.pNN50; }},
    {"", IDS_HRVRSTLIST_TRIANGULAR_INDEX, 80, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.TriIndex; }},
    {"TINN(ms)", 0, 80, true, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.TINN; }},
    {"TP(AR)(ms*ms)", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.TP; }},
    {"VLF(AR)(ms*ms)", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.VLF; }},
    {"LF(AR)(ms*ms)", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.LF; }},
    {"HF(AR)(ms*ms)", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.HF; }},
    {"LF/HF(AR)", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.LF_HF; }},
    {"LFnorm(AR) %", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.LFnorm; }},
    {"HFnorm(AR) %", 0, 110, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.HFnorm; }},
    {"TP(welch)(ms*ms)", 0, 120, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.TP; }},
    {"VLF(welch)(ms*ms)", 0, 130, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.VLF; }},
    {"LF(welch)(ms*ms)", 0, 120, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.LF; }},
    {"HF(welch)(ms*ms)", 0, 120, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.HF; }},
    {"LF/HF(welch)", 0, 120, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.LF_HF; }},
    {"LFnorm(welch) %", 0, 120, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.LFnorm; }},
    {"HFnorm(welch) %", 0, 130, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.HFnorm; }},
}};

}  // namespace

CDlgHRVRstList::CDlgHRVRstList() : CHrvView(IDD_HRV_SEGMENT_LIST)
{
    m_list = platform::ui::FindChildById<QTableWidget>(this, IDC_HRV_SEGMENT_LIST);
}

CDlgHRVRstList::~CDlgHRVRstList() = default;

void CDlgHRVRstList::OnCreate()
{
    OnInitDialog();
}

void CDlgHRVRstList::OnInitDialog()
{
    if (m_list == nullptr)
        return;
    rhythm::PrepareHrvTable(m_list);
    // A margin of 20 pixels on each side, hence 40 off the width and height. resizeEvent repeats
    // these numbers, so change both places together.
    m_list->setGeometry(20, 20, width() - 40, height() - 40);
    FillList();
}

// Rebuilds the table from the engine's current results. It returns before touching the table if
// the list or either container is missing or there are no records, so below this test there is at
// least one row.
void CDlgHRVRstList::FillList()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterVectorData<HHRV_Out_Parameter>* results = store->GetHRVRst();
    CHolterSetData<int>* validSet = store->GetHRVValidRst();
    if (m_list == nullptr || results == nullptr || validSet == nullptr || results->GetSize() == 0)
        return;
    const int count = results->GetSize();
    // The accepted segments, in one pass over the set. With none accepted the list still shows a
    // row of dashes per segment rather than the rows of an earlier analysis.
    std::vector<bool> valid(static_cast<size_t>(count), false);
    // Indices outside 0 to count - 1 are skipped, which keeps the write inside the vector, and a
    // repeated index just sets the same flag again. The row loop can then look up a segment
    // directly instead of searching the set.
    for (int i = 0; i < validSet->GetSize(); ++i) {
        int* index = nullptr;
        if (validSet->GetAt(i, nullptr, &index) && index != nullptr && *index >= 0 && *index < count)
            valid[static_cast<size_t>(*index)] = true;
    }

    m_list->clear();
    m_list->setRowCount(0);
    m_list->setColumnCount(kHrvSegmentListColumns);
    m_list->setHorizontalHeaderItem(0, new QTableWidgetItem(Text(IDS_SEGMENT_TIME)));
    m_list->setColumnWidth(0, 120);
    for (int c = 1; c < kHrvSegmentListColumns; ++c) {
        const SSegmentColumn& column = kColumns[static_cast<size_t>(c - 1)];
        m_list->setHorizontalHeaderItem(
            c, new QTableWidgetItem(column.textId != 0 ? Text(column.textId) : QString::fromUtf8(column.heading)));
        m_list->setColumnWidth(c, column.width);
    }

    // Without a current patient the labels start from the default-constructed time.
    CVelmoraDateTime begin;
    if (CPatientManager* patient = CPatientManager::GetPatientInInstance())
        patient->GetBeginTime(begin);
    int64_t clock = begin.GetDateTime();
    m_list->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        // The end of one row is the start of the next, and the clock moves on for rejected
        // segments as well, so later labels stay in step. A recording begun at 08:58 gives "08:58
        // - 09:03", then "09:03 - 09:08".
        const int64_t next = CVelmoraDateTime::AddMilliSecond(clock, kSegmentMs);
        const std::string label = CVelmoraDateTime(clock, 0).Format("%H:%M", nullptr) + " - " +
                                  CVelmoraDateTime(next, 0).Format("%H:%M", nullptr);
        clock = next;
        m_list->setItem(i, 0, rhythm::HrvCell(QString::fromStdString(label)));
        HHRV_Out_Parameter* record = nullptr;
        // The flag is tested first, so a rejected segment is not fetched. The record pointer is
        // used below just when `shown` is true, which includes the null test.
        const bool shown = valid[static_cast<size_t>(i)] && results->GetAt(i, nullptr, &record) && record != nullptr;
        for (int c = 1; c < kHrvSegmentListColumns; ++c) {
            const SSegmentColumn& column = kColumns[static_cast<size_t>(c - 1)];
            QString text = QStringLiteral("-");
            if (shown)
                text = column.integer ? QString::asprintf("%d", static_cast<int>(column.value(*record)))
                                      : QString::asprintf("%.1f", column.value(*record));
            m_list->setItem(i, c, rhythm::HrvCell(text));
        }
    }
}

void CDlgHRVRstList::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Resize events that arrive before creation are ignored; OnInitDialog takes the size the
    // window has by then.
    if (IsCreated() && m_list != nullptr)
        m_list->setGeometry(20, 20, event->size().width() - 40, event->size().height() - 40);
}
