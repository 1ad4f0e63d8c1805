/*
 * Runs a page that analyses heart rate deceleration and acceleration, showing a histogram, an
 * averaged curve, a table of run values and risk texts beside a trend strip and a beat browser.
 * One analysis yields a map per mode, keyed by half window; the chosen entry is copied to m_shown,
 * from which the table, texts and charts are filled. Changing mode or half window therefore picks
 * another entry without a new run. Screen and printer share the chart drawing, which depends on
 * the pixels-per-millimetre scale and on m_bPrinting, so printing switches both and puts them
 * back. Child panels and other parts talk to the page through window messages.
 */
#include <HolterRhythm/VelmoraDCDlgNew.h>

#include "HrvTable.h"
#include "RhythmDrawing.h"

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/Globe.h>
#include <HolterCases/PatientManager.h>
#include <HolterRhythm/DcData.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterRhythm/PagePrintPreview.h>
#include <HolterWidgets/DrawHistogramBase.h>
#include <HolterWidgets/MemoryBitmapDC.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTableWidget>

#include <cmath>

using namespace platform::ui;
using holter_review::WM_HOLTER_HRTREND_SELECT;
using holter_review::WM_HOLTER_QRS_SCREEN_MODE;
using rhythm::Text;

namespace {

constexpr uint32_t kMsgDrawCharts = 1025;  // WM_USER + 1, posted to itself after a mode change
// The print messages: the two prepare messages are answered with a page count, and the page
// message brings the device and the print information as pointers.
constexpr uint32_t kVelmoraDCDlgNewMsgPrintPage = 2025;
constexpr uint32_t kMsgPrintPrepare = 2026;
constexpr uint32_t kMsgPrintPrepareDc = 2027;

// The half-window box offers 5, 10 and so on up to 40, eight choices; the first is also the
// fallback when nothing is selected.
constexpr int kFirstHalf = 5;
constexpr int kLastHalf = 40;
constexpr int kHalfStep = 5;

constexpr unsigned IDS_RUN_VALUE = 26006;
constexpr unsigned IDS_HISTOGRAM_CAPTION = 12622;
constexpr unsigned IDS_HISTOGRAM_UNIT = 1757;
constexpr unsigned IDS_CURVE_CAPTION = 26035;
constexpr unsigned IDS_CAPACITY_DC = 26026;
constexpr unsigned IDS_CAPACITY_AC = 26028;
constexpr unsigned IDS_CAPACITY_UNIT = 26029;
constexpr unsigned IDS_TITLE_DC = 26033;
constexpr unsigned IDS_TITLE_AC = 26034;

constexpr COLORREF kChartText = RGB(0, 40, 99);
constexpr COLORREF kVelmoraDCDlgNewBlue = RGB(0, 0, 255);
constexpr float kTrendHeightMm = 30.0f;

// The captions that change with the mode: control, text in deceleration mode, in acceleration.
struct SModeLabel {
    int control;
    unsigned dc;
    unsigned ac;
};
// SetModeLabels walks this table, so another caption that changes with the mode needs just a row
// here.
constexpr SModeLabel kModeLabels[] = {
    {IDC_DC_HALF_CAPTION, 26014, 26021}, {IDC_DC_RUN_CAPTION, 26007, 26037}, {IDC_DC_RISK_GROUP, 26038, 26039},
    {IDC_DC_LABEL_GROUP, 26008, 26015},  {26539, 26009, 26016},              {26540, 26010, 26017},
    {26541, 26011, 26018},               {IDC_DC_CAPACITY_GROUP, 26012, 26019},
};

QString AxisLabel(float value)
{
    // A tick computed in floating point can miss zero by a tiny amount and would print as
    // something like 1e-08.
    return std::fabs(value) < 0.000001f ? QStringLiteral("0") : QString::asprintf("%g", static_cast<double>(value));
}

void SetControlText(QWidget* page, int id, const QString& text)
{
    // An id without a control, or a control of another class, is passed over, as qobject_cast
    // gives null in both cases.
    QWidget* control = FindChildById(page, id);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

QString ControlText(const QWidget* page, int id)
{
    // Reads labels alone; for other controls, or none, the text is empty.
    const auto* label = FindChildById<QLabel>(page, id);
    return label != nullptr ? label->text() : QString();
}

}  // namespace

// The controls found here may be null, and later code tests them. The child panels and the first
// analysis wait for OnInitDialog.
CVelmoraDCDlgNew::CVelmoraDCDlgNew(QWidget* parent) : CQrsPanelHost(IDD_DC_MAIN, parent)
{
    SetBKColor(rhythm::kPageColour);
    m_list = FindChildById<QTableWidget>(this, IDC_DC_RUN_LIST);
    m_half = FindChildById<QComboBox>(this, IDC_DC_HALF);
    m_preview = FindChildById<CVelmoraBTN>(this, IDC_DC_PREVIEW);
}

CVelmoraDCDlgNew::~CVelmoraDCDlgNew() { DestroyWindow(); }

void CVelmoraDCDlgNew::OnInitDialog()
{
    if (QWidget* direct = FindChildById(this, IDC_DC_PRINT))
        direct->hide();
    // Has to be set before RunDcAnalysis below, because ShowResultElsewhere does nothing until
    // then.
    m_bInitialised = true;
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    m_nSampleRate = wave.SampleRate;
    // The trend's height and the chart area are given in millimetres, so the scale must be known
    // before the layout.
    MeasurePixelsPerMm(logicalDpiX(), logicalDpiY());

    // May be null; the two panels are then created without a data provider.
    IHolterViewData* beats = DcData()->Beats();
    m_pTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
    if (beats != nullptr)
        m_pTrend->SetDataProvider(beats);
    m_pTrend->SetBackGroundColor(rhythm::kPageColour);
    m_pTrend->IsHasMenu(false);
    m_pTrend->SetYRange(0, 240, 60);
    m_pTrend->Create(IDD_HR_TREND, this);
    m_pTrend->show();
    m_pQrs = new CDlgQrs(this);
    m_pQrs->m_bCompact = true;
    m_pQrs->m_bAutoPlayShown = false;
    if (beats != nullptr)
        m_pQrs->SetDataProvider(beats);
    m_pQrs->Create(IDD_QRS_PANEL, this);
    m_pQrs->show();

    if (auto* dc = FindChildById<QRadioButton>(this, IDC_DC_MODE_DC)) {
        dc->setChecked(true);
        connect(dc, &QRadioButton::clicked, this, [this] { OnMode(MODE_DC); });
    }
    if (auto* ac = FindChildById<QRadioButton>(this, IDC_DC_MODE_AC))
        connect(ac, &QRadioButton::clicked, this, [this] { OnMode(MODE_AC); });
    SetModeLabels();
    // The box is filled and its first entry chosen before the signal is connected, since adding to
    // an empty box already changes the index and would call the handler before any analysis
    // exists.
    if (m_half != nullptr) {
        // The number is stored as item data as well, which is where HalfWindow reads it.
        for (int half = kFirstHalf; half <= kLastHalf; half += kHalfStep)
            m_half->addItem(QString::asprintf("%d", half), half);
        m_half->setCurrentIndex(0);
        connect(m_half, &QComboBox::currentIndexChanged, this, [this](int) { OnHalfWindowChanged(); });
    }
    if (m_list != nullptr) {
        rhythm::PrepareHrvTable(m_list);
        m_list->setColumnCount(2);
        m_list->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("DRS")));
        m_list->setHorizontalHeaderItem(1, new QTableWidgetItem(Text(IDS_RUN_VALUE)));
        m_list->setColumnWidth(0, 80);
        m_list->setColumnWidth(1, 120);
        // The cells are made once here; FillDrList later changes just their texts.
        m_list->setRowCount(kCapacityRuns);
        for (int i = 0; i < kCapacityRuns; ++i) {
            m_list->setItem(i, 0, rhythm::HrvCell(QString::asprintf("DR%d", i + 1)));
            m_list->setItem(i, 1, rhythm::HrvCell(QString()));
        }
    }
    // Comes after the box and the list, because it reads the half window from one and fills the
    // other.
    RunDcAnalysis();
    if (m_preview != nullptr) {
        m_preview->SetStyle(2);
        m_preview->SetBmpFormat(4, 4);
        m_preview->SetFontSize(8, 600, rhythm::kChartFace);
        for (int state = 0; state < 4; ++state)
            m_preview->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        m_preview->SetText(Text(IDC_DC_PREVIEW));
        connect(m_preview, &QAbstractButton::clicked, this, [this] { OnPreview(); });
    }
    // Places the controls and, through ShowResultElsewhere, reports where the curve lies.
    Layout();
}

int CVelmoraDCDlgNew::HalfWindow() const
{
    return m_half != nullptr && m_half->currentIndex() >= 0 ? m_half->currentData().toInt() : kFirstHalf;
}

// HIMETRIC counts hundredths of a millimetre. At 96 dpi, 100 pixels are about 2646 units, and
// 10000 / 2646 gives about 3.78 pixels per millimetre.
void CVelmoraDCDlgNew::MeasurePixelsPerMm(int dpiX, int dpiY)
{
    // Pixels per millimetre from the HIMETRIC size of 100 device units of the device drawn on,
    // the screen or the printer.
    const int himetricX = PixelsToHimetric(100, dpiX);
    const int himetricY = PixelsToHimetric(100, dpiY);
    // A size of zero keeps the earlier scale instead of dividing by it.
    if (himetricX > 0)
        m_fPxPerMmX = 10000.0 / himetricX;
    if (himetricY > 0)
        m_fPxPerMmY = 10000.0 / himetricY;
}

int CVelmoraDCDlgNew::Mm(double mm) const
{
    // Chart margins, ticks and rings use the horizontal scale in both directions. At 3.78 pixels
    // per millimetre, 10 mm is 38 pixels and 1 mm is 4.
    return static_cast<int>(std::lround(mm * m_fPxPerMmX));
}

// ---- results ----

void CVelmoraDCDlgNew::RunDcAnalysis()
{
    // Cleared first, so a run that sets no map leaves null rather than a pointer from the run
    // before; LoadCurrentResult then shows a default result.
    m_pDCMap = nullptr;
    m_pACMap = nullptr;
    DcData()->Run(m_pDCMap, m_pACMap);
    // Forces a fresh copy: half window and mode may be the same as before, yet the maps hold new
    // values.
    m_bRunSinceCopy = true;
    LoadCurrentResult();
    FillDrList();
    UpdateResultTexts();
}

void CVelmoraDCDlgNew::LoadCurrentResult()
{
    const int half = HalfWindow();
    // paintEvent calls this on each chart repaint, so an unchanged choice returns at once without
    // copying or notifying.
    if (half == m_nShownHalf && m_nMode == m_nShownMode && !m_bRunSinceCopy)
        return;
    // Starting from a default result means that a missing map, or one without this half window,
    // does not leave the previous numbers on the page.
    m_shown = SDCACResult{};
    HolterDCACMap* map = m_nMode == MODE_AC ? m_pACMap : m_pDCMap;
    if (map != nullptr)
        if (const auto found = map->find(half); found != map->end())
            m_shown.Result = found->second.Result;
    m_nShownHalf = half;
    m_nShownMode = m_nMode;
    m_bRunSinceCopy = false;
    // Told after the shown half window and mode are updated, since both are passed along.
    ShowResultElsewhere();
}

void CVelmoraDCDlgNew::ShowResultElsewhere()
{
    if (!m_bInitialised)
        return;
    // The averaged curve's half of the charts (the right one).
    const RECT charts = ChartArea();
    // For an area from 4 to 754 the middle is 379. The corners passed below are inclusive, hence
    // the -1 on the right and bottom edges.
    const int middle = charts.left + (charts.right - charts.left) / 2;
    DcData()->ResultShown(this, QRect(QPoint(middle, charts.top), QPoint(charts.right - 1, charts.bottom - 1)),
                          m_nShownHalf, m_nShownMode);
}

void CVelmoraDCDlgNew::FillDrList()
{
    if (m_list == nullptr)
        return;
    for (int i = 0; i < kCapacityRuns; ++i)
        if (QTableWidgetItem* item = m_list->item(i, 1))
            item->setText(QString::asprintf("%.3f", static_cast<double>(m_shown.Result.runTable[i])));
}

void CVelmoraDCDlgNew::UpdateResultTexts()
{
    const bool ac = m_nMode == MODE_AC;
    // The risk text follows from the run table and the mode, while the capacity text below follows
    // from the capacity value.
    SetControlText(this, IDC_DC_RISK, Text(holter_dc::RunRiskTextId(ac, m_shown.Result.runTable)));
    // DrawPrsaCurve puts the capacity through the same function for its title, so label and chart
    // show the same number.
    const float shown = holter_dc::ShownCapacity(m_shown.Result.capacity);
    const QString value = QString::fromStdString(
        FormatRcString(ac ? IDS_CAPACITY_AC : IDS_CAPACITY_DC, ac ? "AC: %.2f" : "DC: %.2f",
                       {static_cast<double>(shown)}));
    // The category is chosen from the value as shown, not the raw one, so the word cannot disagree
    // with the number beside it.
    SetControlText(this, IDC_DC_CAPACITY,
                   value + Text(IDS_CAPACITY_UNIT) + Text(holter_dc::CapacityCategoryTextId(shown)));
}

QString CVelmoraDCDlgNew::RunText(int row) const
{
    // Taken from the list's cell, so the text is exactly what is on the page, three decimals
    // included; empty without a list or cell.
    const QTableWidgetItem* item = m_list != nullptr ? m_list->item(row, 1) : nullptr;
    return item != nullptr ? item->text() : QString();
}

QString CVelmoraDCDlgNew::RiskText() const { return ControlText(this, IDC_DC_RISK); }
QString CVelmoraDCDlgNew::CapacityText() const { return ControlText(this, IDC_DC_CAPACITY); }

void CVelmoraDCDlgNew::SetModeLabels()
{
    for (const SModeLabel& label : kModeLabels)
        SetControlText(this, label.control, Text(m_nMode == MODE_AC ? label.ac : label.dc));
}

// ---- handlers ----

void CVelmoraDCDlgNew::OnHalfWindowChanged()
{
    // The maps already hold an entry per half window, so no analysis runs; the copy must come
    // first because the two fills read m_shown.
    LoadCurrentResult();
    FillDrList();
    UpdateResultTexts();
    update();
}

void CVelmoraDCDlgNew::OnMode(int mode)
{
    // A click on the mode already active changes nothing and causes no repaint.
    if (mode == m_nMode)
        return;
    m_nMode = mode;
    SetModeLabels();
    LoadCurrentResult();
    FillDrList();
    UpdateResultTexts();
    // Brings the button in line when the mode is set other than by a click. setChecked does not
    // emit clicked, so this does not call OnMode again.
    if (auto* radio = FindChildById<QRadioButton>(this, mode == MODE_AC ? IDC_DC_MODE_AC : IDC_DC_MODE_DC))
        radio->setChecked(true);
    // Posted rather than drawn here; the handler invalidates the chart area and paintEvent draws
    // it.
    PostWindowMessage(this, kMsgDrawCharts, 0, 0);
}

void CVelmoraDCDlgNew::OnSelectMinute(int minute)
{
    // Remembered for printing, which works out its position from this minute.
    m_nMinute = minute;
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    int position = 0;
    // Minute 90 becomes the start time plus 5400000 ms, which is then turned into a sample
    // position. The 64-bit product keeps large minutes from overflowing.
    CGlobe::Time2Point(position, CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), int64_t{minute} * 60000), begin,
                       m_nSampleRate);
    if (m_pQrs != nullptr) {
        if (m_pQrs->Wave() != nullptr)
            m_pQrs->Wave()->JumpToPos(position, false);
        // Stored even while the browser has no wave to move.
        m_pQrs->m_nPosition = position;
    }
}

void CVelmoraDCDlgNew::OnQrsScreenMode(uintptr_t normal)
{
    // A zero parameter means that the browser takes the whole page; paintEvent then leaves the
    // charts out.
    m_bBrowserFull = normal == 0;
    // Entries may be null where a control is absent, which the loop tests.
    for (QWidget* control : {static_cast<QWidget*>(m_pTrend.data()), static_cast<QWidget*>(m_half),
                             FindChildById(this, IDC_DC_MODE_DC), FindChildById(this, IDC_DC_MODE_AC),
                             static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_preview)})
        if (control != nullptr)
            control->setVisible(!m_bBrowserFull);
    if (m_bBrowserFull) {
        if (m_pQrs != nullptr)
            m_pQrs->setGeometry(0, 0, width(), height());
    } else {
        // Returning from full size, the layout gives the browser its lower left part again; it
        // leaves the browser's geometry alone while m_bBrowserFull is set.
        Layout();
    }
    update();
}

void CVelmoraDCDlgNew::OnPreview() { OpenPagePrintPreview(this); }

void CVelmoraDCDlgNew::OnPrintPage(CDC* dc, void* info)
{
    if (dc == nullptr)
        return;
    dc->SetBkMode(TRANSPARENT);
    // From here the millimetre scale is the printer's; the last line of this method restores the
    // screen's, on which layout and painting depend.
    MeasurePixelsPerMm(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    int position = 0;
    CGlobe::Time2Point(position, CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), int64_t{m_nMinute} * 60000),
                       begin, m_nSampleRate);
    // The report fills the rectangle only when it has room for the charts (hourly records).
    RECT charts{0, 0, 0, 0};
    // The rectangle starts empty. If there is no report, or it leaves the rectangle as it is, the
    // size test below skips the charts.
    if (CHolterReportInterface* report = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
        report->PrintDCReport(dc, static_cast<CPrintInfo*>(info), charts, position, 25.0f, 10.0f);
    m_lastPrintRect = charts;
    if (charts.right > charts.left && charts.bottom > charts.top) {
        // Set just around the drawing: it selects print fonts, black text, outlined bars and
        // drawing straight to the device, none of which may leak into the next screen paint.
        m_bPrinting = true;
        // The copy follows the page's current mode and half window, so paper and screen show the
        // same result.
        LoadCurrentResult();
        DrawCharts(dc, charts);
        m_bPrinting = false;
    }
    MeasurePixelsPerMm(logicalDpiX(), logicalDpiY());
}

bool CVelmoraDCDlgNew::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_HRTREND_SELECT:
        OnSelectMinute(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE:
        OnQrsScreenMode(wParam);
        return true;
    case kMsgDrawCharts:
        // Marks the area for repainting and draws nothing itself.
        update(QRect(QPoint(ChartArea().left, ChartArea().top), QPoint(ChartArea().right, ChartArea().bottom)));
        return true;
    case kMsgPrintPrepare:
    case kMsgPrintPrepareDc:
        result = 1;  // one portrait page
        return true;
    case kVelmoraDCDlgNewMsgPrintPage:
        // Both parameters are pointers in integer form, so the sender must keep the objects alive
        // until the call returns.
        OnPrintPage(reinterpret_cast<CDC*>(wParam), reinterpret_cast<void*>(lParam));
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

// ---- refresh and windows ----

void CVelmoraDCDlgNew::UpdateWnd()
{
    if (m_pTrend != nullptr) {
        m_pTrend->InitData();
        m_pTrend->update();
    }
    // Runs the analysis afresh, and m_bRunSinceCopy makes its values replace the shown ones even
    // though the choice is the same.
    RunDcAnalysis();
    update();
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr) {
        // The wave is read again from its file, as the trend's data was above, so the browser and
        // the new results describe the same recording.
        m_pQrs->Wave()->ReloadFromFile();
        m_pQrs->Wave()->update();
    }
}

void CVelmoraDCDlgNew::DestroyWindow()
{
    // Called by the destructor as well, so a page that was closed before must not delete its
    // panels twice.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    delete m_pTrend.data();
    delete m_pQrs.data();
}

void CVelmoraDCDlgNew::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // A resize before OnInitDialog has no panels to place yet.
    if (m_bInitialised)
        Layout();
}

// Divides the page by fixed shares: the trend on top, the browser in the lower left, and controls
// in the right quarter. ChartArea repeats the 3/5 and 3/4 shares to find the free space between
// trend and browser, so a change here has to be made there too.
void CVelmoraDCDlgNew::Layout()
{
    if (m_pTrend == nullptr || m_pQrs == nullptr)
        return;
    const QRect client = rect().adjusted(2, 0, -2, 0);
    const int w = client.width();
    const int h = client.height();
    const int line = fontMetrics().height() + 3;
    // 30 mm is about 113 pixels at 3.78 pixels per millimetre.
    const int trendHeight = static_cast<int>(kTrendHeightMm * m_fPxPerMmY);
    m_pTrend->setGeometry(client.left(), 0, w, trendHeight);
    const int browserTop = h * 3 / 5;
    const int leftWidth = w * 3 / 4;
    if (!m_bBrowserFull)
        m_pQrs->setGeometry(client.left(), browserTop, leftWidth, h - browserTop);

    // The right column between the trend and the browser.
    const QRect column(client.left() + leftWidth, trendHeight, w - leftWidth, std::max(0, browserTop - trendHeight));
    // The column's first fifth holds the half-window caption and box on the left and the two mode
    // buttons on the right; the run caption and list take the rest.
    const int strip = column.height() / 5;
    const int halfWidth = column.width() / 2;
    // An id without a control is skipped, so a missing control does not disturb the others.
    const auto place = [this](int id, const QRect& r) {
        if (QWidget* control = FindChildById(this, id))
            control->setGeometry(r);
    };
    place(IDC_DC_HALF_CAPTION, QRect(column.left(), column.top() + 2, halfWidth, line));
    place(IDC_DC_HALF, QRect(column.left() + 2, column.top() + 2 + line, halfWidth - 4, line));
    const int radioX = column.left() + halfWidth + 15;
    place(IDC_DC_MODE_DC, QRect(radioX, column.top(), column.right() - radioX, strip / 2));
    place(IDC_DC_MODE_AC, QRect(radioX, column.top() + strip / 2, column.right() - radioX, strip / 2));
    place(IDC_DC_RUN_CAPTION, QRect(column.left(), column.top() + strip, column.width(), line));
    const int listTop = column.top() + strip + line;
    // The list ends where the browser begins. On a low page the difference can turn negative,
    // hence the floor of 0.
    place(IDC_DC_RUN_LIST, QRect(column.left(), listTop, column.width(), std::max(0, browserTop - listTop)));

    // Right of the browser: the three groups and the preview button.
    const QRect area =
        QRect(client.left() + leftWidth, browserTop, w - leftWidth, h - browserTop).adjusted(2, 2, -2, -2);
    // Risk takes a fifth of this area and the labels half; the capacity group gets what remains
    // above the button.
    const int riskHeight = area.height() / 5;
    const int labelHeight = area.height() / 2;
    const QRect risk(area.left(), area.top(), area.width(), riskHeight);
    place(IDC_DC_RISK_GROUP, risk);
    place(IDC_DC_RISK, risk.adjusted(10, line, -10, -10));
    const QRect labels(area.left(), risk.bottom() + 1, area.width(), labelHeight);
    place(IDC_DC_LABEL_GROUP, labels);
    const QRect inside = labels.adjusted(10, line, -10, -5);
    // The three labels must have consecutive ids, starting at IDC_DC_LABEL_FIRST.
    for (int i = 0; i < 3; ++i)
        place(IDC_DC_LABEL_FIRST + i, QRect(inside.left(), inside.top() + i * inside.height() / 3, inside.width(),
                                            inside.height() / 3));
    // QRect::bottom() is the last row inside, so +1 gives the edge. In an area of rows 0 to 399
    // the button starts at 364, the labels end at 279, and the capacity group gets 83 rows, 280 to
    // 362.
    const int buttonTop = area.bottom() + 1 - 36;
    const QRect capacity(area.left(), labels.bottom() + 1, area.width(), std::max(0, buttonTop - 2 - labels.bottom()));
    place(IDC_DC_CAPACITY_GROUP, capacity);
    place(IDC_DC_CAPACITY, capacity.adjusted(10, line, -10, -5));
    place(IDC_DC_PREVIEW, QRect(area.left() + area.width() / 4, buttonTop, area.width() / 2, 36));
    // The curve moves with the page size, so its new place is reported after each layout.
    ShowResultElsewhere();
}

// ---- charts ----

RECT CVelmoraDCDlgNew::ChartArea() const
{
    // For a page of 1014 by 1004 pixels at 3.78 per millimetre, the charts run from 4 to 754
    // across and from 115 to 602 down.
    const RECT client{4, 2, width() - 10, height() - 2};
    const int top = client.top + static_cast<int>(kTrendHeightMm * m_fPxPerMmY);
    const int bottom = client.top + (client.bottom - client.top) * 3 / 5;
    // On a page too low for the trend the bottom would lie above the top; the larger value gives
    // an empty area, which DrawCharts refuses.
    return RECT{client.left, top, client.left + (client.right - client.left) * 3 / 4, std::max(top, bottom)};
}

void CVelmoraDCDlgNew::paintEvent(QPaintEvent* event)
{
    CVelmoraBaseWnd::paintEvent(event);
    if (m_bBrowserFull)
        return;
    const RECT area = ChartArea();
    const QRect charts(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
    // A repaint that touches just other parts of the page costs no chart drawing.
    if (!event->rect().intersects(charts))
        return;
    // Makes sure m_shown fits the current choice before it is drawn; usually returns at once.
    LoadCurrentResult();
    DeviceContext screen(this);
    DrawCharts(&screen, area);
}

void CVelmoraDCDlgNew::DrawCharts(CDC* dc, const RECT& area)
{
    // Four pixels are kept between the charts: an area 750 wide gives two halves of 373.
    const int half = (area.right - area.left - 4) / 2;
    if (half <= 0 || area.bottom <= area.top)
        return;
    // Counted after the size test, so refused areas do not add to it.
    ++m_nChartDrawings;
    const RECT left{area.left, area.top, area.left + half, area.bottom};
    const RECT right{area.right - half, area.top, area.right, area.bottom};
    // Paper gets the charts directly, with no background fill. On screen each half is drawn
    // through its own memory bitmap, which takes the same coordinates as the page.
    if (m_bPrinting) {
        DrawAnchorHistogram(dc, left);
        DrawPrsaCurve(dc, right);
        return;
    }
    for (int chart = 0; chart < 2; ++chart) {
        const RECT& r = chart == 0 ? left : right;
        CMemoryBitmapDC memory(dc, r);
        // Without a bitmap this half is left out and the other is still tried.
        if (memory.GetDC() == nullptr)
            continue;
        memory->FillSolidRect(r, rhythm::kWhite);
        if (chart == 0)
            DrawAnchorHistogram(memory.GetDC(), r);
        else
            DrawPrsaCurve(memory.GetDC(), r);
    }
}

RECT CVelmoraDCDlgNew::PlotOf(const RECT& half) const
{
    // The margins hold the text around the plot: y labels on the left, title and caption above, x
    // labels below. At 3.78 pixels per millimetre a half 373 wide leaves a plot of 327.
    return RECT{half.left + Mm(10), half.top + Mm(10), half.right - Mm(2), half.bottom - Mm(6)};
}

// The two sizes belong to different media: on screen printPoints and printBold are ignored and the
// weight is semibold, on paper screenPoints is ignored.
LogFont CVelmoraDCDlgNew::ChartFont(CDC* dc, double screenPoints, int printPoints, bool printBold) const
{
    if (!m_bPrinting)
        return rhythm::PointFont(*dc, screenPoints, FW_SEMIBOLD);
    LogFont font;
    CDrawHistogramBase::GetInstance()->GetPrintFont(dc, font, printPoints, printBold ? 1 : 0, 0, L"Arial");
    return font;
}

void CVelmoraDCDlgNew::DrawAnchorHistogram(CDC* dc, const RECT& half)
{
    const DcAcResult& r = m_shown.Result;
    const RECT plot = PlotOf(half);
    m_histogramPlot = QRect(QPoint(plot.left, plot.top), QPoint(plot.right - 1, plot.bottom - 1));
    const holter_dc::SChartAxis y = holter_dc::HistogramYAxis(r);
    const holter_dc::SChartAxis x = holter_dc::HistogramXAxis(r);
    const LogFont oldFont = dc->SelectFont(ChartFont(dc, 7, 9, false));
    DrawAxes(dc, plot, x, y);
    // Pixels per axis unit. Bars are measured from the plot's left edge as value 0 and from its
    // bottom as count 0.
    const float xScale = static_cast<float>(plot.right - plot.left) / (x.Max - x.Min);
    const float yScale = static_cast<float>(plot.bottom - plot.top) / (y.Max - y.Min);
    // Whole-number division: a remainder of the range is not covered by the last bar.
    const int width = (r.rangeUpper - r.rangeLower) / kCapacityBins;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 1, rhythm::kRed});
    // On paper the bars are red outlines without filling.
    const LogBrush oldBrush = dc->SelectBrush(m_bPrinting ? LogBrush{BS_NULL, 0} : LogBrush{BS_SOLID, rhythm::kRed});
    for (int i = 0; i < kCapacityBins; ++i) {
        // An empty bin is skipped, since a rectangle of no height could still leave a mark on the
        // axis.
        if (r.histogram[i] <= 0)
            continue;
        const int left = plot.left + static_cast<int>(static_cast<float>(r.rangeLower + i * width) * xScale);
        // Rounded up so that neighbouring bars leave no gap, and the drawing below makes a bar at
        // least one pixel wide.
        const int right = left + static_cast<int>(std::ceil(static_cast<float>(width) * xScale));
        const int top = plot.bottom - static_cast<int>(static_cast<float>(r.histogram[i]) * yScale);
        dc->Rectangle(left, top, std::max(right, left + 1), plot.bottom);
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    // Captions on white boxes: the chart's name above the plot, the unit over the x axis's end.
    dc->SetTextColor(m_bPrinting ? rhythm::kBlack : kChartText);
    const QString name = Text(IDS_HISTOGRAM_CAPTION);
    const QString unit = Text(IDS_HISTOGRAM_UNIT);
    const SIZE nameSize = dc->GetTextExtent(name);
    const SIZE unitSize = dc->GetTextExtent(unit);
    // The boxes are sized from the text measured in the font still selected, so the old font goes
    // back after the captions.
    RECT nameBox{half.left + 5, plot.top - Mm(2) - nameSize.cy, half.left + 5 + nameSize.cx, plot.top - Mm(2)};
    RECT unitBox{half.right - unitSize.cx, plot.bottom - Mm(1) - unitSize.cy, half.right, plot.bottom - Mm(1)};
    for (RECT* box : {&nameBox, &unitBox}) {
        if (!m_bPrinting)
            dc->FillSolidRect(*box, rhythm::kWhite);
    }
    dc->DrawText(name, nameBox, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    dc->DrawText(unit, unitBox, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    dc->SelectFont(oldFont);
}

void CVelmoraDCDlgNew::DrawPrsaCurve(CDC* dc, const RECT& half)
{
    const DcAcResult& r = m_shown.Result;
    // The curve in m_shown belongs to the half window it was copied for, so that number comes
    // first; the box is asked when nothing has been copied yet.
    const int window = m_nShownHalf > 0 ? m_nShownHalf : HalfWindow();
    const bool ac = m_nMode == MODE_AC;
    const RECT plot = PlotOf(half);
    m_curvePlot = QRect(QPoint(plot.left, plot.top), QPoint(plot.right - 1, plot.bottom - 1));
    // Emptied before the early return below, so a result without a curve leaves no points from the
    // previous one.
    m_points.clear();
    const holter_dc::SChartAxis x = holter_dc::CurveXAxis(window);
    const holter_dc::SChartAxis y = holter_dc::CurveYAxis(r, window);
    const COLORREF text = m_bPrinting ? rhythm::kBlack : kChartText;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);

    const LogFont oldFont = dc->SelectFont(ChartFont(dc, 8, 12, false));
    const float shown = holter_dc::ShownCapacity(r.capacity);
    const QString title = QString::fromStdString(FormatRcString(ac ? IDS_TITLE_AC : IDS_TITLE_DC,
                                                                ac ? "AC = %.2f ms" : "DC = %.2f ms",
                                                                {static_cast<double>(shown)}));
    RECT titleBox{half.left, half.top, half.right, plot.top - Mm(2)};
    dc->DrawText(title, titleBox, DT_CENTER | DT_TOP | DT_SINGLELINE);
    dc->SelectFont(ChartFont(dc, 7, 10, false));
    const QString caption = Text(IDS_CURVE_CAPTION);
    const int captionHeight = dc->GetTextExtent(caption).cy;
    RECT captionBox{plot.left, plot.top - Mm(1) - captionHeight, half.right, plot.top - Mm(1)};
    dc->DrawText(caption, captionBox, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    dc->SelectFont(ChartFont(dc, 7, 9, false));
    DrawAxes(dc, plot, x, y);
    // Without values the title, caption and empty axes stay. The font is the one object changed so
    // far, so it alone is put back.
    if (!holter_dc::CurveHasValues(r, window)) {
        dc->SelectFont(oldFont);
        return;
    }

    const float xScale = static_cast<float>(plot.right - plot.left) / (x.Max - x.Min);
    const float yScale = static_cast<float>(plot.bottom - plot.top) / (y.Max - y.Min);
    // Turns a value into a row, larger values higher up: with y.Min 800, a scale of 0.5 and the
    // bottom at 600, the value 900 lies at row 550.
    const auto yOf = [&](float v) { return plot.bottom - static_cast<int>((v - y.Min) * yScale); };
    // The points are worked out once and kept in m_points; the line and the rings below both use
    // them. Index 0 falls on the plot's left edge.
    for (const int i : holter_dc::CurvePoints(window))
        m_points.push_back(SCurvePoint{i, plot.left + static_cast<int>(static_cast<float>(i) * xScale),
                                       yOf(r.curve[i]), holter_dc::CurvePointMark(i, window, ac)});
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 1, rhythm::kBlack});
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0});
    // The line starts from the first curve value at the axis, whether or not index 0 is among the
    // chosen points.
    dc->MoveTo(plot.left, yOf(r.curve[0]));
    for (const SCurvePoint& p : m_points)
        dc->LineTo(p.X, p.Y);
    dc->SelectFont(ChartFont(dc, 7, 9, true));
    const int radius = Mm(1);
    // A second pass, so rings and numbers lie over the finished line. The empty brush lets the
    // line show through the rings.
    for (const SCurvePoint& p : m_points) {
        const COLORREF ring = p.Mark == 1 ? rhythm::kRed : kVelmoraDCDlgNewBlue;
        // Mark 0 gets a thin black ring, mark 1 a thick red one, other marks a thick blue one. The
        // pens replaced here need no saving, as oldPen already holds the caller's.
        dc->SelectPen(p.Mark == 0 ? LogPen{PS_SOLID, 1, rhythm::kBlack} : LogPen{PS_SOLID, 2, ring});
        dc->Ellipse(p.X - radius, p.Y - radius, p.X + radius, p.Y + radius);
        // The value just above and right of the point; below it or left of the plot's right
        // edge where it does not fit.
        const QString value = QString::asprintf("%.0f", static_cast<double>(r.curve[p.Index]));
        const SIZE size = dc->GetTextExtent(value);
        int left = p.X + radius;
        int top = p.Y - radius - size.cy;
        if (top < plot.top)
            top = p.Y + radius;
        // With the plot's edge at 700, a text 20 wide that would start at 690 is moved to 680.
        if (left + size.cx > plot.right)
            left = plot.right - size.cx;
        RECT box{left, top, left + size.cx, top + size.cy};
        dc->DrawText(value, box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
}

void CVelmoraDCDlgNew::DrawAxes(CDC* dc, const RECT& plot, const holter_dc::SChartAxis& x,
                                const holter_dc::SChartAxis& y)
{
    const COLORREF colour = m_bPrinting ? rhythm::kBlack : kChartText;
    // A tenth of a millimetre, at least one pixel. At 3.78 pixels per millimetre this gives 1 and
    // an axis 3 pixels thick; a 600 dpi printer, about 23.6 per millimetre, gives 2 and 6.
    const int tickUnit = std::max(1, static_cast<int>(m_fPxPerMmX / 10));
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 3 * tickUnit, colour});
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(plot.left, plot.top);
    dc->LineTo(plot.left, plot.bottom);
    dc->LineTo(plot.right, plot.bottom);
    // An axis whose ends are equal gets the scale 0 instead of a division by zero.
    const float xScale = x.Max > x.Min ? static_cast<float>(plot.right - plot.left) / (x.Max - x.Min) : 0.0f;
    const float yScale = y.Max > y.Min ? static_cast<float>(plot.bottom - plot.top) / (y.Max - y.Min) : 0.0f;
    // Without a step the whole range becomes one interval, with ticks at both ends; if the range
    // is zero too, the axis gets no ticks.
    const float xStep = x.Step > 0 ? x.Step : (x.Max - x.Min);
    const float yStep = y.Step > 0 ? y.Step : (y.Max - y.Min);
    if (xStep > 0) {
        // The small addition keeps the last tick when rounding leaves a quotient such as 2.99999,
        // which still counts as 3 intervals.
        const int count = static_cast<int>(std::floor((x.Max - x.Min) / xStep + 0.0001f));
        for (int k = 0; k <= count; ++k) {
            const float value = x.Min + static_cast<float>(k) * xStep;
            // Each tick is computed from its number rather than added to the one before, so
            // rounding errors do not build up along the axis.
            const int px = plot.left + static_cast<int>(static_cast<float>(k) * xStep * xScale);
            dc->MoveTo(px, plot.bottom);
            dc->LineTo(px, plot.bottom + Mm(1));
            const QString label = AxisLabel(value);
            RECT box{px - Mm(4), plot.bottom + Mm(1), px + Mm(4), plot.bottom + Mm(8)};
            uint32_t align = DT_CENTER;
            // A label that would reach past the plot's right edge is set flush with that edge
            // instead of centred under its tick.
            if (px + dc->GetTextExtent(label).cx / 2 > plot.right) {
                box.right = plot.right;
                box.left = plot.right - Mm(8);
                align = DT_RIGHT;
            }
            dc->DrawText(label, box, align | DT_TOP | DT_SINGLELINE);
        }
    }
    if (yStep > 0) {
        const int count = static_cast<int>(std::floor((y.Max - y.Min) / yStep + 0.0001f));
        for (int k = 0; k <= count; ++k) {
            const float value = y.Min + static_cast<float>(k) * yStep;
            // Rows count downwards, so higher values are subtracted from the bottom.
            const int py = plot.bottom - static_cast<int>(static_cast<float>(k) * yStep * yScale);
            dc->MoveTo(plot.left - Mm(1), py);
            dc->LineTo(plot.left, py);
            // The box reaches 10 mm to the left, the same margin PlotOf leaves there, and is
            // centred on the tick.
            RECT box{plot.left - Mm(10), py - Mm(2), plot.left - Mm(1), py + Mm(2)};
            dc->DrawText(AxisLabel(value), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // Just the pen is put back; the text colour and transparent background set here stay in force
    // for the caller.
    dc->SelectPen(oldPen);
}
