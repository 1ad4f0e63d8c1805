// The ABP summary page: the recording data, the range ratios, night falls and pulse pressures,
// and the statistics table of the whole recording, the day and the night.
#include <VelmoraAbpMajor/AbpListCtrl.h>
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include "AbpTableText.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/XPGroupBox.h>

#include <QHeaderView>
#include <QStyle>

namespace {

constexpr COLORREF kSummaryGroupBack = 16578286;  // RGB(238, 246, 252)
constexpr COLORREF kSummaryLabelRow = 15919329;   // RGB(225, 232, 242)
constexpr int kSummaryGroups[] = {52652, 52551, 52552, 52553};
// Column header texts 1..9 (column 0 is "NULL") and their widths in twentieths of the list.
constexpr unsigned kSummaryColumnTexts[] = {51529, 51530, 51531, 51533, 51532, 51533, 51534, 51535, 51536};
// The units add up to 20, which is why InitStatisticsColumns divides the list's width by 20.
// Column 0 gets no width.
constexpr int kSummaryColumnUnits[] = {0, 2, 2, 2, 3, 2, 3, 2, 2, 2};
constexpr unsigned kSummaryBlockNames[] = {51529, 51538, 51537};  // "全天", "白天", "夜间"
// Indexed by the param number of a statistic less one.
constexpr unsigned kSummaryParamNames[] = {51539, 51540, 51541, 51542};
// Each block has one label row and four value rows, so the label rows stand five apart.
constexpr int kSummaryLabelRows[] = {0, 5, 10};

// The value is a fraction: 0.1234 prints as "12.34%". The mark for no value is tested before the
// multiplication, which would turn it into a number that looks real.
QString SummaryShare(float fraction)
{
    if (fraction == static_cast<float>(abptable::kNoValue))
        return QStringLiteral("###");
    return QString::asprintf("%.2f%%", static_cast<double>(fraction) * 100.0);
}

QString SummaryPressure(int16_t value)
{
    return value == abptable::kNoValue ? QStringLiteral("###") : QStringLiteral("%1 mmHg").arg(value);
}

// "%Y-%m-%d %H:%M" of the reading `index` points at; "###" for no reading.
QString SummaryReadingTime(int64_t start, int index, const std::vector<SAbpBpInfo>& readings)
{
    // An index outside the readings gives the same mark as no reading, so the access below stays
    // in range.
    if (index == abptable::kNoValue || index < 0 || static_cast<std::size_t>(index) >= readings.size())
        return QStringLiteral("###");
    return abpview::ReadingTime(start, readings[static_cast<std::size_t>(index)], "%Y-%m-%d %H:%M");
}

}  // namespace

// Takes off the frame on both sides and the width of a scroll bar, whether or not one is shown, so
// the columns don't change width when it appears.
int AbpSummaryClientWidth(const QTableWidget& list)
{
    return list.width() - 2 * list.frameWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
}

CAbpSummaryDlg::CAbpSummaryDlg(QWidget* parent) : CAbpTablePage(IDD_ABP_SUMMARY, parent)
{
    m_initialised = true;
    SkinGroups();
    if (CAbpListCtrl* list = List()) {
        // The table carries its titles in its own label rows, one for each block, so the headers
        // would only repeat them.
        list->horizontalHeader()->hide();
        list->verticalHeader()->hide();
    }
}

CAbpSummaryDlg::~CAbpSummaryDlg() = default;

CAbpListCtrl* CAbpSummaryDlg::List() const { return Control<CAbpListCtrl>(IDC_ABP_SU_LIST); }

void CAbpSummaryDlg::SkinGroups()
{
    for (int id : kSummaryGroups)
        if (auto* box = Control<CXPGroupBox>(id))
            box->SetBackgroundColor(kSummaryGroupBack);
}

// Filling happens here, not in the constructor, and the order matters: the layout gives the list
// its width, the columns are measured from it, and making them anew clears the old ones, so the
// cells must be written again.
void CAbpSummaryDlg::resizeEvent(QResizeEvent* event)
{
    CAbpTablePage::resizeEvent(event);
    if (!m_initialised)
        return;
    LayoutControls();
    InitStatisticsColumns();
    FillPage();
}

// Shows what the data manager already holds and calculates nothing itself. The start times of day
// and night come from the analysis settings, the rest from the recording and the summary result.
void CAbpSummaryDlg::FillPage()
{
    const CAbpDataMgr& mgr = *CAbpDataMgr::GetInstance();
    const SAbpSummaryResult& s = mgr.GetAbpSummaryResult();
    const SRecordInfo record = abpview::Recording();
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);

    SetControlText(IDC_ABP_SU_START, abpview::FormatTime(record.BeginRecordTime, "%Y-%m-%d %H:%M:%S"));
    SetControlText(52646, abptable::LengthText(record.TimeLenth));
    QString day, night;
    // Fills both texts, for the day and the night, from the recording and the settings.
    abptable::IntervalTexts(record, a, day, night);
    SetControlText(52648, day);
    SetControlText(52662, night);
    SetControlText(52536, QString::number(record.MeasureCount));
    SetControlText(52651, QString::fromLatin1(abptable::kRecorderModel));

    SetControlText(52563, SummaryShare(s.sysRangeRatio));
    SetControlText(52564, SummaryShare(s.diaRangeRatio));
    SetControlText(52566, SummaryShare(s.mapRangeRatio));
    SetControlText(52568, SummaryShare(s.sysNightFall));
    SetControlText(52570, SummaryShare(s.diaNightFall));
    SetControlText(52572, SummaryShare(s.mapNightFall));
    SetControlText(52574, SummaryPressure(s.pulsePressureAllDay));
    SetControlText(52576, SummaryPressure(s.pulsePressureDay));
    SetControlText(52578, SummaryPressure(s.pulsePressureNight));

    SetControlText(52655, abptable::ClockOfSeconds(a.DayTimeStart));
    SetControlText(52657, abptable::ClockOfSeconds(a.NightTimeStart));

    // Without readings the statistics table is left alone; the fields above are still written.
    if (!mgr.GetAbpBpInfo().empty())
        FillStatisticsList();
}

void CAbpSummaryDlg::FillStatisticsList()
{
    CAbpListCtrl* list = List();
    if (list == nullptr)
        return;
    const CAbpDataMgr& mgr = *CAbpDataMgr::GetInstance();
    const std::vector<SAbpBpInfo>& readings = mgr.GetAbpBpInfo();
    const int64_t start = abpview::Recording().BeginRecordTime;
    int count = 0;
    // The call also sets count, which bounds the loop below together with the limit of 12.
    const SAbpStatistics* stats = mgr.GetAbpStatistics(count);
    list->DeleteAllItems();
    // Cells up to column 9 are written below, so InitStatisticsColumns must have run first.
    if (list->columnCount() < 10)
        return;
    for (int i = 0; i < 12 && i < count && stats != nullptr; ++i) {
        // The statistics come in blocks of four: whole recording, day, night. Before each block a
        // label row is put in, so statistic 5 stands in row 7: five statistics and two label rows
        // go before it.
        if (i % 4 == 0) {
            const int row = list->InsertItem(list->rowCount(), QStringLiteral("NULL"));
            list->SetItemText(row, 1, AbpText(kSummaryBlockNames[i / 4]));
            for (int c = 2; c <= 9; ++c)
                list->SetItemText(row, c, AbpText(kSummaryColumnTexts[c - 1]));
        }
        const SAbpStatistics& st = stats[i];
        // The name follows the record's own param, not its place in the block; a number outside 1
        // to 4 gives an empty name.
        const QString name = st.param >= 1 && st.param <= 4 ? AbpText(kSummaryParamNames[st.param - 1]) : QString();
        const int row = list->InsertItem(list->rowCount(), name);
        list->SetItemText(row, 1, name);
        list->SetItemText(row, 2, abptable::NumberOrMark(st.mean));
        list->SetItemText(row, 3, abptable::NumberOrMark(st.max));
        // maxIndex and minIndex point into the readings, from which the time is taken.
        list->SetItemText(row, 4, SummaryReadingTime(start, st.maxIndex, readings));
        list->SetItemText(row, 5, abptable::NumberOrMark(st.min));
        list->SetItemText(row, 6, SummaryReadingTime(start, st.minIndex, readings));
        // Range, load and cv leave the cell empty when there is no value. Load is a fraction and
        // is printed as a percentage, while cv is printed as it stands.
        list->SetItemText(row, 7, st.range == abptable::kNoValue ? QString() : QString::number(st.range));
        list->SetItemText(row, 8, st.load == static_cast<float>(abptable::kNoValue)
                                      ? QString()
                                      : QString::asprintf("%.2f%%", static_cast<double>(st.load) * 100.0));
        list->SetItemText(row, 9, st.cv == static_cast<float>(abptable::kNoValue)
                                      ? QString()
                                      : QString::asprintf("%.2f", static_cast<double>(st.cv)));
    }
    for (int row : kSummaryLabelRows) {
        // The colour is kept by row number in the list's map, so the list has to be redrawn for it
        // to show.
        list->m_mapRowBkColor[static_cast<uint32_t>(row)] = kSummaryLabelRow;
        list->RedrawItems(row, row);
    }
}

void CAbpSummaryDlg::InitStatisticsColumns()
{
    CAbpListCtrl* list = List();
    if (list == nullptr)
        return;
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->DeleteAllColumns();
    // The client width leaves out the vertical scroll bar the fifteen rows may need.
    const int a = AbpSummaryClientWidth(*list) / 20;
    // Column 0 is invisible, which is why FillStatisticsList writes each name a second time, into
    // column 1.
    list->InsertColumn(0, QStringLiteral("NULL"), 0);
    // The division by 20 drops the remainder: a width of 1019 gives a unit of 50, columns of 100
    // or 150 and 19 pixels left over at the right.
    for (int c = 1; c <= 9; ++c)
        list->InsertColumn(c, AbpText(kSummaryColumnTexts[c - 1]), kSummaryColumnUnits[c] * a);
}

// Works on a grid of three columns and twelve rows of height c. At 920 by 630, a is 300, the
// fields start at 110, 410 and 710, and c is 50. In the PlaceField calls the first number is the
// control FillPage writes to.
void CAbpSummaryDlg::LayoutControls()
{
    const int W = width(), H = height();
    const int w = W - 20;
    const int a = w / 3;
    const int b = w / 9 + 10;
    const int x2 = b + a, x3 = b + 2 * a;
    const int c = (H - 30) / 12;
    auto group = [this](int id, int left, int top, int gw, int gh) {
        if (QWidget* box = Control(id))
            box->setGeometry(left, top, gw, gh);
    };
    group(52652, 10, 10, w, 2 * c - 10);
    // A third of the box's height, so two lines of fields stand evenly in it: with c = 50 the box
    // is 90 high and the lines lie at 40 and 70.
    const int g = (2 * c - 10) / 3;
    PlaceField(IDC_ABP_SU_START, 52644, b, 10 + g);
    PlaceField(52648, 52647, x2, 10 + g);
    PlaceField(52662, 52660, x3, 10 + g);
    PlaceField(52646, 52645, b, 10 + 2 * g);
    PlaceField(52536, 52649, x2, 10 + 2 * g);
    PlaceField(52651, 52650, x3, 10 + 2 * g);

    group(52551, 10, 2 * c + 10, a - 10, 3 * c - 10);
    group(52552, a + 10, 2 * c + 10, a - 10, 3 * c - 10);
    // This box is the full a wide, without the gap of 10, so that its right edge meets that of the
    // box on top.
    group(52553, 2 * a + 10, 2 * c + 10, a, 3 * c - 10);
    // Three lines in a box of 3 * c - 10: with c = 50 the step is 35 and the lines lie at 145, 180
    // and 215.
    const int m = (3 * c - 10) / 4;
    const int y0 = 2 * c + 10;
    PlaceField(52563, 52554, b, y0 + m);
    PlaceField(52568, 52557, x2, y0 + m);
    PlaceField(52574, 52560, x3, y0 + m);
    PlaceField(52564, 52555, b, y0 + 2 * m);
    PlaceField(52570, 52558, x2, y0 + 2 * m);
    PlaceField(52576, 52561, x3, y0 + 2 * m);
    PlaceField(52566, 52556, b, y0 + 3 * m);
    PlaceField(52572, 52559, x2, y0 + 3 * m);
    PlaceField(52578, 52562, x3, y0 + 3 * m);

    const int yStart = (H - 30) / 36 + 5 * c + 10;
    PlaceField(52655, 52653, b, yStart);
    PlaceField(52657, 52654, x2, yStart);

    if (QWidget* list = Control(IDC_ABP_SU_LIST))
        list->setGeometry(10, 6 * c + 10, W - 20, H - 20 - (6 * c + 10));
}
