/*
 * Shows HRV figures from the engine in one of three forms chosen by m_nMode: a table that sets day
 * against night, or tab-separated text lines for one segment or for the long-time summary.
 * OnInitDialog fills the table, or hides it outside the day/night mode, so the mode has to be set
 * before OnCreate. UpdateWnd refills the table and asks for a repaint; the text forms need nothing
 * more, because paintEvent calls PanelLines, which queries the data manager again. The figures
 * themselves are not kept here between calls.
 */
#include <HolterRhythm/DlgHRVRPA.h>

#include "HrvTable.h"
#include "RhythmDrawing.h"

#include <HolterBase/CheckedFormat.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <platform/ui/Layout.h>

#include <QResizeEvent>

#include <array>
#include <memory>

using namespace platform::ui;
using rhythm::Text;

namespace {

constexpr unsigned IDS_HRV_PARAMETERS = 43525;
constexpr unsigned IDS_HRVRPA_PERIOD_DAY = 43530;
constexpr unsigned IDS_HRVRPA_PERIOD_NIGHT = 43531;
constexpr unsigned IDS_PERIOD_HEADING = 43532;
constexpr unsigned IDS_TRIANGULAR_INDEX_FORMAT = 43548;
constexpr unsigned IDS_HRVRPA_TRIANGULAR_INDEX = 43549;

// The triangular index line: the language text is its format and must take one floating value.
QString TriangularIndexLine(float value)
{
    return QString::fromStdString(
        FormatRcString(IDS_TRIANGULAR_INDEX_FORMAT, "HRV Triangular Index\t%.2f", {static_cast<double>(value)}));
}

// One value column of the day/night table: its heading (a language text when `textId` is set)
// and the value of a record; integer columns print and subtract as integers.
struct SDayNightColumn {
    const char* heading;
    unsigned textId;
    bool integer;
    // The lambdas below capture nothing, so they convert to a plain function pointer and the table
    // can be constexpr. Returning double puts integer and floating fields behind one signature.
    // FillDayNightList calls the pointer without testing it, so a row must supply one.
    double (*value)(const HHRV_Out_Parameter&);
};

// The order here is the column order on screen, shifted right by one because column 0 holds the
// period name. A row too many does not compile, but a row too few does and leaves a null `value`
// that would be called. Change kHrvDayNightValueColumns and the rows together.
constexpr std::array<SDayNightColumn, kHrvDayNightValueColumns> kDayNightColumns = {{
    {"Mean NN(ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.MeanNN; }},
    {"SDNN(ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.SDNN; }},
    {"Mean HR(1/min)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.MeanHR; }},
    {"rMSSD(ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.RMSSD; }},
    {"SDSD(ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.SDSD; }},
    {"NN50(count)", 0, true, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.NN50; }},
    {"pNN50(%)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.pNN50; }},
    {"", IDS_HRVRPA_TRIANGULAR_INDEX, false, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.TriIndex; }},
    {"TINN", 0, true, [](const HHRV_Out_Parameter& p) -> double { return p.Timedomain.TINN; }},
    {"welch-TP(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.TP; }},
    {"welch-VLF(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.VLF; }},
    {"welch-LF(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.LF; }},
    {"welch-HF(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.HF; }},
    {"welch-LF/HF", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.LF_HF; }},
    {"welch-LFnorm(%)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.LFnorm; }},
    {"welch-HFnorm(%)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.Welch.HFnorm; }},
    {"AR-TP(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.TP; }},
    {"AR-VLF(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.VLF; }},
    {"AR-LF(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.LF; }},
    {"AR-HF(ms*ms)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.HF; }},
    {"AR-LF/HF", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.LF_HF; }},
    {"AR-LFnorm(%)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.LFnorm; }},
    {"AR-HFnorm(%)", 0, false, [](const HHRV_Out_Parameter& p) -> double { return p.Fredomain.AR.HFnorm; }},
}};

constexpr int kNameColumnWidth = 100;
constexpr int kValueColumnWidth = 120;

}  // namespace

CDlgHRVRPA::CDlgHRVRPA() : CHrvView(IDD_HRV_PARAMETERS)
{
    // Qt then skips clearing the background, so paintEvent has to cover the full client area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_list = FindChildById<QTableWidget>(this, IDC_HRV_DAY_NIGHT_LIST);
}

CDlgHRVRPA::~CDlgHRVRPA() = default;

void CDlgHRVRPA::OnCreate()
{
    OnInitDialog();
}

void CDlgHRVRPA::OnInitDialog()
{
    if (m_list == nullptr)
        return;
    // As a child widget the table would cover the text that paintEvent draws on this window, so it
    // is hidden in the other modes.
    if (m_nMode != HRV_PANEL_DAY_NIGHT) {
        m_list->hide();
        return;
    }
    rhythm::PrepareHrvTable(m_list);
    m_list->setGeometry(0, 0, width(), height());
    FillDayNightList();
}

void CDlgHRVRPA::UpdateWnd()
{
    // The table is refilled so that it shows the engine's records of the latest analysis.
    if (m_nMode == HRV_PANEL_DAY_NIGHT)
        FillDayNightList();
    update();
}

void CDlgHRVRPA::FillDayNightList()
{
    if (m_list == nullptr)
        return;
    // Zeroed first, so a field that GetLongParam leaves unwritten prints as 0 rather than as
    // garbage.
    HHRV_Out_Parameter day{}, night{};
    CHolterHRVDataManager::GetInstance()->GetLongParam(day, night);

    m_list->clear();
    // The counts are set before any cell, since setItem needs an existing row and column. Row 0 is
    // day, row 1 night and row 2 their difference.
    m_list->setRowCount(3);
    m_list->setColumnCount(kHrvDayNightValueColumns + 1);
    m_list->setHorizontalHeaderItem(0, new QTableWidgetItem(Text(IDS_PERIOD_HEADING)));
    m_list->setColumnWidth(0, kNameColumnWidth);
    m_list->setItem(0, 0, rhythm::HrvCell(Text(IDS_HRVRPA_PERIOD_DAY)));
    m_list->setItem(1, 0, rhythm::HrvCell(Text(IDS_HRVRPA_PERIOD_NIGHT)));
    // The label spells out the direction of the subtraction: day minus night, so a negative figure
    // means that the night value is the larger.
    const QString difference = Text(IDS_HRVRPA_PERIOD_DAY) + QStringLiteral("-") + Text(IDS_HRVRPA_PERIOD_NIGHT);
    m_list->setItem(2, 0, rhythm::HrvCell(difference));
    for (int c = 0; c < kHrvDayNightValueColumns; ++c) {
        const SDayNightColumn& column = kDayNightColumns[static_cast<size_t>(c)];
        const QString heading = column.textId != 0 ? Text(column.textId) : QString::fromUtf8(column.heading);
        m_list->setHorizontalHeaderItem(c + 1, new QTableWidgetItem(heading));
        m_list->setColumnWidth(c + 1, kValueColumnWidth);
        const double d = column.value(day), n = column.value(night);
        // A count passes through double without loss, so casting it back to int prints the
        // original number.
        const auto text = [&](double v) {
            return column.integer ? QString::asprintf("%d", static_cast<int>(v)) : QString::asprintf("%.2f", v);
        };
        m_list->setItem(0, c + 1, rhythm::HrvCell(text(d)));
        m_list->setItem(1, c + 1, rhythm::HrvCell(text(n)));
        // Integers subtract as integers; the others as the engine's single-precision values.
        m_list->setItem(2, c + 1,
                        rhythm::HrvCell(column.integer ? text(static_cast<int>(d) - static_cast<int>(n))
                                            : text(static_cast<float>(d) - static_cast<float>(n))));
    }
}

// Builds the text as name, tab, value, tab, unit, with a heading line first. An empty list means
// that there is nothing to write, which is the result in day/night mode and for a segment without
// a valid record; paintEvent then leaves the plain page colour.
QStringList CDlgHRVRPA::PanelLines() const
{
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    QStringList lines;
    if (m_nMode == HRV_PANEL_SEGMENT) {
        bool valid = false;
        const HHRV_Out_Parameter* r = data->GetOneResult(valid, m_nSegment);
        if (!valid || r == nullptr)
            return lines;
        const HHRV_Timedomain_para& t = r->Timedomain;
        lines << Text(IDS_HRV_PARAMETERS) << QString::asprintf("Mean NN\t%.2f\t(ms)", t.MeanNN)
              << QString::asprintf("SDNN\t%.2f\t(ms)", t.SDNN) << QString::asprintf("Mean HR\t%.2f\t(1/min)", t.MeanHR)
              << QString::asprintf("RMSSD\t%.2f\t(ms)", t.RMSSD) << QString::asprintf("SDSD\t%.2f\t(ms)", t.SDSD)
              << QString::asprintf("NN50\t%d\t(count)", t.NN50) << QString::asprintf("pNN50\t%.2f\t(%%)", t.pNN50)
              << TriangularIndexLine(t.TriIndex) << QString::asprintf("TINN\t%d\t(ms)", t.TINN);
    } else if (m_nMode == HRV_PANEL_SUMMARY) {
        // Zeroed for the same reason as the day and night records: unwritten fields show as 0.
        HHRV_LongTime_Param p{};
        data->GetLongHRVParam(p);
        lines << Text(IDS_HRV_PARAMETERS) << QString::asprintf("Mean NN\t%.2f\t(ms)", p.MeanNN)
              << QString::asprintf("Mean HR\t%.2f\t(1/min)", static_cast<double>(p.MeanHR))
              << QString::asprintf("SDNN\t%.2f\t(ms)", p.SDNN) << QString::asprintf("SDANN\t%.2f\t(ms)", p.SDANN)
              << QString::asprintf("RMSSD\t%.2f\t(ms)", p.RMSSD)
              << QString::asprintf("SDNN Index\t%.2f\t(ms)", p.SDNN_Index)
              << QString::asprintf("SDSD\t%.2f\t(ms)", p.SDSD) << QString::asprintf("NN50\t%d\t(count)", p.NN50)
              << QString::asprintf("pNN50\t%.2f\t(%%)", p.pNN50) << TriangularIndexLine(p.TriIndex);
    }
    return lines;
}

void CDlgHRVRPA::paintEvent(QPaintEvent*)
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    DeviceContext screen(this);
    // The page is composed in memory and copied to the screen in one step at the end, so the fill
    // and the text do not flicker.
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, w, h);
    dc->FillSolidRect(RECT{0, 0, w, h}, rhythm::kPageColour);
    const QStringList lines = PanelLines();
    if (!lines.isEmpty()) {
        LogFont font;
        font.Height = 16;
        font.Weight = 400;
        font.Face = rhythm::kChartFace;
        const LogFont old = dc->SelectFont(font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(rhythm::kBlack);
        // Equal rows from 20 pixels in from the top left; the row height leaves out the top margin.
        const int rowHeight = (h - 20) / static_cast<int>(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            // With a height of 240 and 11 lines the row height is 220 / 11 = 20, so the first row
            // spans 20 to 40 and the last 220 to 240. The division drops the remainder, which
            // stays as free space at the bottom.
            RECT row{20, 20 + i * rowHeight, w, 20 + (i + 1) * rowHeight};
            // DT_TABSTOP reads the tab width from bits 8 to 15 of the flags, here 16 average
            // characters. That lines up the names, values and units of all rows, provided a name
            // is shorter than one stop.
            dc->DrawText(lines[i], row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (16u << 8));
        }
        dc->SelectFont(old);
    }
    screen.BitBlt(0, 0, w, h, *dc, 0, 0);
}

void CDlgHRVRPA::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // The geometry is updated in the text modes too, which has no visible effect while the table
    // is hidden.
    if (m_list != nullptr)
        m_list->setGeometry(0, 0, event->size().width(), event->size().height());
}
