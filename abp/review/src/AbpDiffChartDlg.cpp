// The ABP differential page: the pressure-usable readings with their differences to the previous
// usable one, arrows where a limit is reached, and the four counts under the table.
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include "AbpTableText.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {

// The order sets the column numbers that FillDiffTable writes to: 0 is the running number, 1 the
// time, 2 and 3 the pressures, 4 to 6 the differences and the minutes between.
constexpr abptable::TableColumn kDiffColumns[] = {
    {51571, nullptr, 50}, {51572, nullptr, 150}, {0, "SYS", 100}, {0, "DIA", 100},
    {0, "|dSYS|", 100},   {0, "|dDIA|", 100},    {0, "dt", 100},  {51573, nullptr, 150},
};
const QString kDiffUp = QStringLiteral(" ↑");

// "<limit> … %d,占 %.2f%%" of one count: a count below 1 as 0, a negative share as 0.
QString DiffCountText(unsigned textId, int limit, int count, float fraction)
{
    // The share comes in as a fraction, so 0.25 is shown as 25.00.
    QString format = AbpText(textId);
    const double share = fraction < 0 ? 0.0 : static_cast<double>(fraction) * 100.0;
    // The three fields of the shipped texts are %d, %d and %.2f in this order; a text that does
    // not hold them in that order is shown as it stands.
    const qsizetype d1 = format.indexOf(QStringLiteral("%d"));
    // Each search starts behind the field found before, so the second %d cannot match the first
    // one again. A miss is carried on as -1 into p, which lets the single test of p stand for all
    // three fields.
    const qsizetype d2 = d1 < 0 ? -1 : format.indexOf(QStringLiteral("%d"), d1 + 2);
    const qsizetype p = d2 < 0 ? -1 : format.indexOf(QStringLiteral("%.2f"), d2 + 2);
    if (p < 0)
        return format.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // The pieces are cut at positions in the untouched format, skipping 2, 2 and 4 characters for
    // the fields. With "%d: %d, %.2f%%", a limit of 140, a count of 7 and a fraction of 0.25 this
    // gives "140: 7, 25.00%".
    QString out = format.left(d1) + QString::number(limit) + format.mid(d1 + 2, d2 - d1 - 2) +
                  QString::number(count < 1 ? 0 : count) + format.mid(d2 + 2, p - d2 - 2) +
                  QString::asprintf("%.2f", share) + format.mid(p + 4);
    // The doubled percent signs are reduced last, because doing it earlier would shift the
    // positions found above.
    return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

}  // namespace

CAbpDiffChartDlg::CAbpDiffChartDlg(QWidget* parent) : CAbpTablePage(IDD_ABP_DIFFERENTIAL, parent)
{
    // resizeEvent leaves the controls alone until this is set.
    m_initialised = true;
    // The columns have to exist before the rows are filled, since a QTableWidget has no place for
    // a cell in a column it lacks.
    InitTableColumns();
    FillDiffTable();
}

CAbpDiffChartDlg::~CAbpDiffChartDlg() = default;

QTableWidget* CAbpDiffChartDlg::Table() const { return Control<QTableWidget>(IDC_ABP_DF_LIST); }

void CAbpDiffChartDlg::InitTableColumns()
{
    if (QTableWidget* table = Table())
        abptable::InitReportColumns(*table, kDiffColumns, AbpText);
}

void CAbpDiffChartDlg::FillDiffTable()
{
    QTableWidget* table = Table();
    if (table == nullptr)
        return;
    CAbpDataMgr& mgr = *CAbpDataMgr::GetInstance();
    const SAbpSummaryResult& s = mgr.GetAbpSummaryResult();
    const int64_t start = abpview::Recording().BeginRecordTime;
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    // Dropping the old rows first makes a second call replace the list instead of adding to it.
    table->setRowCount(0);
    int n = 0;
    for (const SAbpBpInfo& r : mgr.GetAbpBpInfo()) {
        if (!AbpPressureUsable(r))
            continue;
        // row counts from 0 and n from 1 after this line: the third usable reading goes to row 2
        // and is numbered 3. Skipped readings use up no number.
        const int row = n++;
        table->insertRow(row);
        abptable::SetCell(*table, row, 0, QString::number(n));
        abptable::SetCell(*table, row, 1, abpview::ReadingTime(start, r, "%Y-%m-%d %H:%M"));
        // The second argument selects which value of the reading is tested: 1 and 2 for the
        // pressures, 5 and 6 for their differences.
        abptable::SetCell(*table, row, 2, QString::number(r.sys) + (mgr.IsBpAboveUpLimitDiff(r, 1) ? kDiffUp : QString()));
        abptable::SetCell(*table, row, 3, QString::number(r.dia) + (mgr.IsBpAboveUpLimitDiff(r, 2) ? kDiffUp : QString()));
        // The first usable reading has nothing before it to compare with, so its difference and
        // interval cells stay empty.
        if (row > 0) {
            abptable::SetCell(*table, row, 4,
                        QString::number(r.sysChange) + (mgr.IsBpAboveUpLimitDiff(r, 5) ? kDiffUp : QString()));
            abptable::SetCell(*table, row, 5,
                        QString::number(r.diaChange) + (mgr.IsBpAboveUpLimitDiff(r, 6) ? kDiffUp : QString()));
            abptable::SetCell(*table, row, 6, QString::number(r.minutesSincePrevious));
        }
    }
    // Counts and shares come from the analysis summary and the limits from the settings; nothing
    // here is counted from the rows above.
    SetControlText(IDC_ABP_DF_SYS_COUNT, DiffCountText(51567, a.SysUpLimit, s.sysOverLimitCount, s.sysOverLimitRatio));
    SetControlText(IDC_ABP_DF_DIA_COUNT, DiffCountText(51568, a.DiaUpLimit, s.diaOverLimitCount, s.diaOverLimitRatio));
    SetControlText(IDC_ABP_DF_DSYS_COUNT,
                   DiffCountText(51569, a.SysDiffUpLimit, s.sysChangeOverLimitCount, s.sysChangeOverLimitRatio));
    SetControlText(IDC_ABP_DF_DDIA_COUNT,
                   DiffCountText(51570, a.DiaDiffUpLimit, s.diaChangeOverLimitCount, s.diaChangeOverLimitRatio));
}

void CAbpDiffChartDlg::resizeEvent(QResizeEvent* event)
{
    CAbpTablePage::resizeEvent(event);
    if (m_initialised)
        LayoutControls();
}

void CAbpDiffChartDlg::LayoutControls()
{
    const QRect table = PlaceTitleAndTable(52614, IDC_ABP_DF_LIST);
    const int W = width();
    const int x0 = table.left();
    const int bottom = height();
    // The lowest 150 pixels hold the texts, in steps of 150 / 4 = 37. At a height of 800 the band
    // starts at 650, its heading at 660 and the two rows of counts at 697 and 734.
    const int band = bottom - 150;
    const int step = 150 / 4;
    // Moves a control without changing its size and passes over an id that has no control.
    auto place = [this](int id, int x, int y) {
        if (QWidget* w = Control(id))
            w->move(x, y);
    };
    place(52715, x0, band + 10);
    place(IDC_ABP_DF_SYS_COUNT, x0, band + step + 10);
    place(IDC_ABP_DF_DIA_COUNT, x0, band + 2 * step + 10);
    // The counts of the differences share the two rows of the pressure counts but start at half
    // the page width.
    place(IDC_ABP_DF_DSYS_COUNT, W / 2, band + step + 10);
    place(IDC_ABP_DF_DDIA_COUNT, W / 2, band + 2 * step + 10);
}
