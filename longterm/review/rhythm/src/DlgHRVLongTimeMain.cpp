/*
 * Shows day and night side by side: a row of four point plots, a row of four histograms, and below
 * them a value table with the print button. SHrvLongTimeLayout works out the rectangles, and the
 * column tables say what each view shows. OnInitDialog only prepares the button; CreateSubWnd
 * builds the views later and brings the button into view. UpdateWnd makes the existing views read
 * their data again, and printing is answered through a window message.
 */
#include <HolterRhythm/DlgHRVLongTimeMain.h>
#include <HolterRhythm/PagePrintPreview.h>

#include "RhythmDrawing.h"

#include <HolterRhythm/DlgHRVRPA.h>
#include <HolterRhythm/DlgLorenzRRPoint.h>
#include <HolterRhythm/DlgNNIntervalHistogram.h>

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>

using rhythm::Text;

namespace {

constexpr unsigned IDS_PRINT = 43542;
// Row 3 is at most this high while the page is high enough; the button column's width; the
// button's size.
constexpr int kTableRow = 130;
constexpr int kButtonColumn = 160;
constexpr int kButtonWidth = 86;
constexpr int kHRVLongTimeMainButtonHeight = 36;

// Plot kinds and periods by column: day then night, RR intervals then RR differences.
constexpr int kPlotKind[4] = {-1, 4, -1, 4};
// The three column tables are read with the same index, so a column is changed in all of them
// together.
constexpr int kHistogramKind[4] = {NN_HISTOGRAM_INTERVALS, NN_HISTOGRAM_DIFFERENCES, NN_HISTOGRAM_INTERVALS,
                                   NN_HISTOGRAM_DIFFERENCES};
constexpr int kPeriod[4] = {1, 1, 2, 2};

}  // namespace

// QRect corners are inclusive, hence the -1: columns starting at 0 and 300 give a first cell from
// 0 to 299 with no shared pixel. A row or column out of range gives a null rectangle.
QRect SHrvLongTimeLayout::Cell(int row, int column) const
{
    if (row < 0 || row > 2 || column < 0 || column > 3)
        return {};
    return QRect(QPoint(columnLeft[column], rowTop[row]), QPoint(columnLeft[column + 1] - 1, rowTop[row + 1] - 1));
}

SHrvLongTimeLayout SHrvLongTimeLayout::For(const QRect& client)
{
    const int left = client.left(), top = client.top();
    // Right and bottom are computed as one past the last pixel; QRect::right() and bottom() would
    // be one less.
    const int right = client.left() + client.width(), bottom = client.top() + client.height();
    // Low pages are cut into thirds; above that the bottom row is held near kTableRow and the
    // upper two share the rest. For 1200 by 900, a third is 300, so r becomes (900 - 130) / 2 =
    // 385 and the rows start at 0, 385 and 770.
    int r = client.height() / 3;
    if (r > kTableRow)
        r = (client.height() - kTableRow) / 2;
    const int c = client.width() / 4;
    SHrvLongTimeLayout out;
    out.rowTop = {top, top + r, top + 2 * r, bottom};
    // The last column runs to the right edge and so takes the pixels lost in dividing by 4.
    out.columnLeft = {left, left + c, left + 2 * c, left + 3 * c, right};
    out.table = QRect(left, top + 2 * r, std::max(0, right - kButtonColumn - left), bottom - top - 2 * r);
    const int rowHeight = bottom - (top + 2 * r);
    // The button is centred in its column and in the bottom row: for 1200 by 900 it lies at x =
    // 1040 + 37 and y = 770 + 47.
    out.button = QRect(right - kButtonColumn + (kButtonColumn - kButtonWidth) / 2,
                       top + 2 * r + (rowHeight - kHRVLongTimeMainButtonHeight) / 2, kButtonWidth, kHRVLongTimeMainButtonHeight);
    return out;
}

CDlgHRVLongTimeMain::CDlgHRVLongTimeMain(QWidget* parent) : CVelmoraBaseWnd(IDD_HRV_LONG_TIME, parent)
{
    SetBKColor(rhythm::kPageColour);
}

CDlgHRVLongTimeMain::~CDlgHRVLongTimeMain() { DestroyWindow(); }

CVelmoraBTN* CDlgHRVLongTimeMain::PrintButton() const
{
    return platform::ui::FindChildById<CVelmoraBTN>(this, IDC_HRV_LONG_PRINT);
}

CDlgLorenzRRPoint* CDlgHRVLongTimeMain::Plot(int i) const
{
    return i >= 0 && i < 4 ? m_plots[static_cast<size_t>(i)].data() : nullptr;
}

CDlgNNIntervalHistogram* CDlgHRVLongTimeMain::Histogram(int i) const
{
    return i >= 0 && i < 4 ? m_histograms[static_cast<size_t>(i)].data() : nullptr;
}

void CDlgHRVLongTimeMain::OnInitDialog()
{
    if (CVelmoraBTN* button = PrintButton()) {
        // Hidden until CreateSubWnd has given it a caption, pictures and a place.
        button->hide();
        connect(button, &QAbstractButton::clicked, this, &CDlgHRVLongTimeMain::OnPrint);
    }
}

void CDlgHRVLongTimeMain::CreateSubWnd()
{
    // The table is the last view made, and its presence marks the page as built.
    if (m_pTable != nullptr)
        return;
    const SHrvLongTimeLayout layout = SHrvLongTimeLayout::For(rect());
    for (int i = 0; i < 4; ++i) {
        auto* plot = new CDlgLorenzRRPoint;
        // Window, period and kind are set before Create, so the plot is configured by the time it
        // is created.
        plot->m_nShortWindow = 0;
        plot->m_nPeriod = kPeriod[i];
        plot->SetTemplate(kPlotKind[i], true);
        // The plot gets its size before Create because it lays out its own children from it, and
        // again afterwards so that it fills its cell whatever Create did.
        plot->setGeometry(layout.Cell(0, i));
        plot->Create(this);
        plot->setGeometry(layout.Cell(0, i));
        plot->show();
        m_plots[static_cast<size_t>(i)] = plot;

        auto* histogram = new CDlgNNIntervalHistogram;
        histogram->m_nKind = kHistogramKind[i];
        histogram->m_nPeriod = kPeriod[i];
        histogram->m_nShortTerm = 0;
        histogram->Create(IDD_EVENT_HISTOGRAM, this);
        histogram->setGeometry(layout.Cell(1, i));
        histogram->show();
        m_histograms[static_cast<size_t>(i)] = histogram;
    }
    m_pTable = new CDlgHRVRPA;
    m_pTable->m_nMode = HRV_PANEL_DAY_NIGHT;
    m_pTable->setGeometry(layout.table);
    m_pTable->Create(this);
    m_pTable->setGeometry(layout.table);
    m_pTable->show();

    if (CVelmoraBTN* button = PrintButton()) {
        button->SetText(Text(IDS_PRINT));
        button->SetStyle(1);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, rhythm::kChartFace);
        for (int state = 0; state < 4; ++state) {
            button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            button->SetOneBmp(state, QStringLiteral("qrsprint_%1.bmp").arg(state), VELMORA_BMP_ICON);
        }
        button->setGeometry(layout.button);
        button->show();
        // The button existed before the plots and the table, and later siblings are stacked above
        // earlier ones, so it is raised to stay on top.
        button->raise();
    }
}

void CDlgHRVLongTimeMain::UpdateWnd()
{
    for (const auto& plot : m_plots)
        if (plot != nullptr)
            plot->Refresh();
    for (const auto& histogram : m_histograms)
        if (histogram != nullptr) {
            // A histogram is recalculated and repainted in two steps, whereas Refresh is the one
            // call a plot needs.
            histogram->CalcVal();
            histogram->update();
        }
    // The table follows a re-analysis too (a table kept from the page's creation would show the
    // day and night of an earlier analysis beside the new plots).
    if (m_pTable != nullptr)
        m_pTable->UpdateWnd();
}

void CDlgHRVLongTimeMain::OnPrint() { OpenPagePrintPreview(this); }

bool CDlgHRVLongTimeMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_PRINT_PAGE) {
        // The message counts as answered even when the factory gives no report object; nothing is
        // printed then.
        result = 0;
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(EPrintType(0)))
            pages->PrintSleepReport(reinterpret_cast<platform::ui::DeviceContext*>(wParam),
                                    reinterpret_cast<CPrintInfo*>(lParam), 0);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

// Runs from the destructor, before the base class part is torn down. Views that were never made
// are null, and deleting null does nothing.
void CDlgHRVLongTimeMain::DestroyWindow()
{
    delete m_pTable.data();
    for (auto& histogram : m_histograms)
        delete histogram.data();
    for (auto& plot : m_plots)
        delete plot.data();
}
