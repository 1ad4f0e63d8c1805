/*
 * Builds the main dialog of the late-potential analysis and its two pages, and carries the user's
 * actions to the analysis, the plots and the reports. Opening it reads the texts and then the
 * record into the process-wide state, and creates the pages; a timer of the analysis page then
 * runs the detection on a worker thread under a modal wait box. While the state is marked busy,
 * painting, page changes and printing are refused, because the worker is writing that state.
 * Pictures are drawn into memory and handed to labels as pixmaps, so a change of data, size or
 * scroll position needs an explicit repaint call.
 */
#include "VlpDlg.h"

#include <VelmoraVLP/VelmoraVLP.h>
#include <VelmoraVLP/VlpReport.h>

#include <PluginFrame/ButtonImage.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/RecordReader.h>
#include <PluginFrame/ReportJob.h>
#include <PluginFrame/ReportLines.h>
#include <VelmoraAux/VelmoraAux.h>
#include <VelmoraDiagnose/VelmoraDiagnose.h>
#include <platform/Ini.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QBitmap>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>
#include <utility>
#include <vector>

using namespace platform::ui;

namespace vlpdlg {

namespace {

// These numbers must match the control ids in the layouts, since controls are looked up by them. A
// lookup that finds nothing is skipped, so a wrong id shows up as a dead or misplaced control and
// not as an error.
constexpr int kVlpClose = 1010;
constexpr int kVlpLogo = 1008;  // bitmap 509
constexpr int kVlpBand = 1009;  // bitmap 510
constexpr int kVlpPatientLine = 1003;
constexpr int kVlpCombo = 1006;
constexpr int kVlpFrameHost = 1018;
// The index is the page number ShowPage takes: 0 to 2 are the display modes of the analysis page,
// 3 is the RR page.
constexpr int kVlpPageButtons[4] = {1004, 1012, 1013, 1014};
constexpr int kVlpDiagnose = 1015;
constexpr int kVlpPreview = 1016;
constexpr int kVlpPrint = 1017;
constexpr int kVlpLeadPane = 1001;
constexpr int kVlpResultPane = 1002;
constexpr int kVlpLeadScroll = 1007;
constexpr int kVlpRrChart = 1019;
constexpr int kVlpStrips = 1020;
constexpr int kVlpStripScroll = 1021;
constexpr int kVlpUpperSlider = 1032;
constexpr int kVlpLowerSlider = 1035;

// The two page selectors match the object names passed by the page constructors; a renamed page
// loses its background colour.
const char* const kVlpDialogStyle =
    "QWidget#dialog_24000, QWidget#VelmoraVLPAnalysis, QWidget#VelmoraVLPRR { background-color: rgb(213, 228, 245); }"
    "QLabel { color: black; background: transparent; }";

// Every text of Vlp.ini the dialog, its pages, the views and the reports use, with its default.
const std::vector<std::pair<const char*, const char*>>& VlpTextKeys()
{
    // ReadTexts pairs the texts it gets back with this list by index, so key and default must stay
    // together. A key with an empty default shows nothing when Vlp.ini has no text for it.
    static const std::vector<std::pair<const char*, const char*>> keys = {
        {"IDC_Btn_TDAnalyse", "时域分析"},
        {"IDC_Btn_FDA1", "时频分析1"},
        {"IDC_Btn_FDA2", "时频分析2"},
        {"IDC_Btn_IntervalRR", "R-R间期"},
        {"IDC_Btn_Diagnosis", "诊断"},
        {"IDC_Btn_PrintView", "打印预览"},
        {"IDC_Btn_Print", "打印"},
        {"ID_DLG_Title", "VLP分析"},
        {"ID_STR_Report1", "诊断报告一"},
        {"ID_STR_Report2", "诊断报告二"},
        {"ID_STR_NoData", ""},
        {"ID_STR_SelectReport", ""},
        {"ID_STR_PrintTitle", "心室晚电位报告单"},
        {"ID_STR_RecordNum", "病历号"},
        {"ID_STR_Name", " 姓名："},
        {"ID_STR_Sex", " 性别："},
        {"ID_STR_Male", "男"},
        {"ID_STR_FeMale", "女"},
        {"ID_STR_Age", "年龄："},
        {"ID_STR_HospitalNum", "住院号："},
        {"ID_STR_ClinicNum", "门诊号："},
        {"ID_STR_Section", "科室："},
        {"ID_STR_BedNum", "床号："},
        {"ID_STR_DiagnoseTip", "诊断提示："},
        {"ID_STR_DocSign", "医生签名："},
        {"ID_STR_FreqRange", "频率范围："},
        {"ID_STR_PrintNote", ""},
        {"ID_STR_PrintTime", "打印时间："},
        {"ID_STR_CheckDate", " 检查时间："},
        {"ID_STR_CannotAnalyse", ""},
        {"ID_STR_RateOutOfRange", "采样率超出范围，无法分析。"},
        {"ID_STR_Result", "结果："},
        {"ID_STR_IntervalMS", "间期：(ms)"},
        {"ID_STR_FQRS", "QRS波间期："},
        {"ID_STR_LAS40", "40微伏以下："},
        {"ID_STR_RMSU", "均方值电压：(uV)"},
        {"ID_STR_RMS40", "QRS后40毫秒："},
        {"ID_STR_Noise", "平均噪声水平："},
        {"ID_STR_AddBeats", "叠加次数："},
        {"ID_STR_Wait", "正在分析..."},
        {"ID_STR_FDA1Title", "心室晚电位时频分析(R波后200ms)"},
        {"ID_STR_FDA2Title", "心室晚电位时频分析(整个心拍)"},
        {"ID_STR_Amp", "幅度"},
        {"ID_STR_Time", "时间(ms)"},
        {"ID_STR_Freq", "频率(Hz)"},
        {"IDC_STATIC_RRTotalTime", "总时间："},
        {"IDC_STATIC_RRTotalBeats", "总心拍："},
        {"IDC_STATIC_RRValidBeats", "有效心拍："},
        {"IDC_STATIC_RRInValidBeats", "无效心拍："},
        {"IDC_STATIC_RRMinRR", "最小R-R间期："},
        {"IDC_STATIC_RRMaxRR", "最大R-R间期："},
        {"IDC_STATIC_RRMeanRR", "平均R-R间期："},
        {"IDC_STATIC_RRMaxRange", "最大R-R间期范围："},
        {"IDC_STATIC_RRMaxInfo", "平均R-R间期的"},
        {"IDC_STATIC_RRMinRange", "最小R-R间期范围："},
        {"IDC_STATIC_RRMinInfo", "平均R-R间期的"},
    };
    return keys;
}

// The scroll bar action as the pages' scroll rules name it; false for the others.
bool VlpScrollCodeOf(int action, vlp::ScrollCode* code)
{
    // The jumps to either end of the bar fall to the default and leave *code unset, so callers
    // must test the result before using it.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: *code = vlp::kLineBack; return true;
    case QAbstractSlider::SliderSingleStepAdd: *code = vlp::kLineForward; return true;
    case QAbstractSlider::SliderPageStepSub: *code = vlp::kPageBack; return true;
    case QAbstractSlider::SliderPageStepAdd: *code = vlp::kPageForward; return true;
    case QAbstractSlider::SliderMove: *code = vlp::kThumb; return true;
    default: return false;
    }
}

// The wait dialog: a borderless box with one centred text; the detection starts once it shows.
class VlpWaitDlg : public QDialog {
public:
    // The start callback is kept and not run here, because its caller still has to store the
    // address of this dialog before the worker may use it.
    VlpWaitDlg(QWidget* owner, const QString& text, std::function<void()> start)
        : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), start_(std::move(start))
    {
        setObjectName(QStringLiteral("VelmoraVLPWait"));
        setModal(true);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("wait_text"));
        label->setAlignment(Qt::AlignCenter);
        auto* box = new QVBoxLayout(this);
        box->addWidget(label);
        setFixedSize(240, 80);
        setStyleSheet(
            QStringLiteral("QDialog { background-color: rgb(213, 228, 245); border: 1px solid rgb(14, 109, 199); }"));
    }
    // Guards the callback against a second show event, which would assign a new thread over one
    // still running and so end the process. The caller also publishes it as a window property
    // after the run.
    bool shown = false;

protected:
    // Runs inside exec(), just before its event loop begins. A worker that finishes at once loses
    // nothing, because its queued call waits until the loop takes it.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (!shown) {
            shown = true;
            start_();
        }
    }
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }  // not to be closed by the user
    // Qt sends a window close request here too, so the empty body keeps the box open. The worker's
    // completion calls done() directly and is not held up by this.
    void reject() override {}

private:
    std::function<void()> start_;
};

}  // namespace

// Divides the width into eight columns, leaving the first one free in the button row. A client
// 1920 wide gives c = 237: the first button starts at 247, the next at 484, and the last ends at
// 1906. The patient line takes 1540 pixels and the report list the 355 after it.
std::map<int, QRect> DialogLayout(QSize client)
{
    const int W = client.width();
    const int H = client.height();
    const int c = (W - 20) / 8;
    std::map<int, QRect> r = {
        {kVlpLogo, QRect(0, 0, 150, 33)},
        {kVlpBand, QRect(150, 0, W - 150, 33)},
        {kVlpClose, QRect(W - 50, 3, 47, 27)},
        {1004, QRect(c + 10, 42, c, 40)},
        {kVlpPatientLine, QRect(10, 87, static_cast<int>(6.5 * c), 25)},
        // The list drops below the box; the box itself is one line high.
        {kVlpCombo, QRect(static_cast<int>(6.5 * c) + 10, 87, static_cast<int>(1.5 * c), 25)},
        {kVlpFrameHost, QRect(10, 117, W - 20, H - 127)},
    };
    const int row[] = {1012, 1013, 1014, kVlpDiagnose, kVlpPreview, kVlpPrint};
    for (int k = 0; k < 6; ++k)
        r.emplace(row[k], QRect(10 + (k + 2) * c, 42, c, 40));
    return r;
}

// Splits the width three to seven with a gap of 5 pixels. At a width of 1900, a is 189: the lead
// pane is 567 wide and the result pane runs from 572 to 1895. The scroll bar takes the lowest 20
// pixels under the leads.
std::map<int, QRect> AnalysisPageLayout(QSize client)
{
    const int W = client.width();
    const int H = client.height();
    const int a = (W - 5) / 10;
    return {{kVlpLeadPane, QRect(0, 0, 3 * a, H - 20)},
            {kVlpLeadScroll, QRect(0, H - 20, 3 * a, 20)},
            {kVlpResultPane, QRect(3 * a + 5, 0, 7 * a, H)}};
}

// The chart keeps a fixed height of 300 and the strips get the rest. At 1900 x 940, w is 95 and r
// is 30: the strips are 1425 wide, the scroll bar follows at once and the text column starts at
// 1465.
std::map<int, QRect> RrPageLayout(QSize client)
{
    const int W = client.width();
    const int H = client.height();
    const int w = W / 20;
    const int r = (H - 340) / 20;
    std::map<int, QRect> rects = {{kVlpRrChart, QRect(0, 0, 20 * w, 300)},
                                  {kVlpStrips, QRect(0, 300, 15 * w, H - 300)},
                                  {kVlpStripScroll, QRect(15 * w, 300, 20, H - 300)}};
    // Pairs of control id and row number. Rows 7 to 10 stay free and part the statistics from the
    // two range groups; with r = 30, row 6 starts at 500 and row 11 at 650. Ids 1029 and 1028 are
    // swapped on purpose of position: the maximum stands above the minimum.
    const std::pair<int, int> rows[] = {{1022, 0},  {1024, 1},  {1025, 2},  {1026, 3},  {1029, 4},
                                        {1028, 5},  {1030, 6},  {1031, 11}, {1032, 12}, {1033, 13},
                                        {1034, 14}, {1035, 15}, {1036, 16}};
    for (const auto& [id, k] : rows)
        rects.emplace(id, QRect(15 * w + 40, 320 + k * r, W - 15 * w - 40, r));
    return rects;
}

// ---- pages ----

VlpPage::VlpPage(CTestVLPDlg* owner, QWidget* parent, const char* layout, const char* name)
    : QWidget(parent), owner_(owner)
{
    setObjectName(QLatin1String(name));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The result may be null; Control() then finds nothing, and layout and painting skip each
    // control.
    root_ = LoadLayout(QLatin1String(layout), this);
    if (root_) root_->setAttribute(Qt::WA_TranslucentBackground);
}

QWidget* VlpPage::Control(int id) const
{
    return root_ ? FindChildById(root_, id) : nullptr;
}

// Draws one picture in memory and gives it to the label with that id. The callback runs before
// this returns, or not at all when the label is missing or has no area, the detection is running,
// or no surface can be made; values it stores, such as the samples per row, then keep their last
// state.
void VlpPage::PaintControl(int id, const std::function<void(DeviceContext&, vlp::CVLPPlot&, RECT)>& draw)
{
    auto* control = qobject_cast<QLabel*>(Control(id));
    if (!control || control->width() <= 0 || control->height() <= 0 || vlp::TheVlpState().busy) return;
    auto memory = DeviceContext::CreateMemory(nullptr, control->width(), control->height());
    // A surface that cannot be made skips this picture; the dialog goes on.
    if (!memory || !memory->IsValid() || !memory->Bitmap()) return;
    // Made anew for each picture, so it carries the owner's current language and texts.
    vlp::CVLPPlot plot(120, 100, 80, QStringLiteral("Arial"), owner_->Language());
    plot.SetTexts(owner_->Texts());
    draw(*memory, plot, RECT{0, 0, control->width(), control->height()});
    control->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
}

CDlgTDA::CDlgTDA(CTestVLPDlg* owner, QWidget* parent) : VlpPage(owner, parent, "LAYOUT:24001", "VelmoraVLPAnalysis")
{
    if (auto* bar = qobject_cast<QScrollBar*>(Control(kVlpLeadScroll))) {
        // No travel until the first painting has found out how many samples a row holds.
        bar->setRange(0, 0);
        // Qt emits this after moving the slider position but before taking it over as the value,
        // so the position set below replaces the one Qt chose.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            vlp::ScrollCode code;
            if (!VlpScrollCodeOf(action, &code)) return;
            const vlp::VlpAnalysisState& s = vlp::TheVlpState();
            // The row width comes from the property that PaintLeads stored at the last painting,
            // so the rule works with the width now on screen.
            m_nScroll = vlp::LeadScroll(code, m_nScroll, bar->sliderPosition(), property("samplesPerRow").toInt(),
                                        static_cast<int>(std::min<std::size_t>(s.SampleCount(), s.x.size())));
            bar->setSliderPosition(m_nScroll);
            PaintLeads();
        });
    }
    // Timer 1: the detection 100 ms after the page exists.
    QTimer::singleShot(100, this, [this] { RunDetection(); });
}

void CDlgTDA::LayOut()
{
    for (const auto& [id, rect] : AnalysisPageLayout(size())) {
        if (QWidget* control = Control(id)) control->setGeometry(rect);
    }
}

// The pixmaps have the size of the old labels, so both panes are drawn again after the controls
// have moved. During the detection this painting is skipped and RunDetection makes up for it at
// its end.
void CDlgTDA::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (root_) root_->setGeometry(rect());
    LayOut();
    PaintAll();
}

// Draws first and sets the scroll bar afterwards, since the samples per row are known only from
// the drawing.
void CDlgTDA::PaintLeads()
{
    PaintControl(kVlpLeadPane, [this](DeviceContext& dc, vlp::CVLPPlot& plot, RECT r) {
        const vlp::VlpAnalysisState& s = vlp::TheVlpState();
        const int m = plot.LeadPane(dc, r, s, m_nScroll);
        setProperty("samplesPerRow", m);
        if (auto* bar = qobject_cast<QScrollBar*>(Control(kVlpLeadScroll))) {
            const int n = static_cast<int>(std::min<std::size_t>(s.SampleCount(), s.x.size()));
            const QSignalBlocker block(bar);
            // Steps of 100 samples: with n = 10000 and m = 2000 the range ends at 80, the last
            // position LeadScroll allows. A record shorter than one row gives 0.
            bar->setRange(0, std::max(0, (n - m) / 100));
            bar->setValue(m_nScroll);
        }
    });
}

// Draws the spectra as they stand in the state, so ComputeSpectrum must have run for the current
// display mode; ShowPage sees to that order.
void CDlgTDA::PaintResult()
{
    PaintControl(kVlpResultPane, [](DeviceContext& dc, vlp::CVLPPlot& plot, RECT r) {
        const vlp::VlpAnalysisState& s = vlp::TheVlpState();
        if (s.displayMode == 0)
            plot.TimeDomainPane(dc, r, s);
        else
            plot.TimeFrequencyPane(dc, r, s, s.displayMode);
    });
}

void CDlgTDA::PaintAll()
{
    PaintLeads();
    PaintResult();
}

// Blocks in the wait dialog's own event loop while a worker analyses, so the window goes on
// repainting. The worker holds references to locals of this method and must be joined before they
// go out of scope.
void CDlgTDA::RunDetection()
{
    if (property("detectionRan").toBool()) return;
    // Set before the wait starts, because its event loop could otherwise let a second call in.
    setProperty("detectionRan", true);
    vlp::VlpAnalysisState& state = vlp::TheVlpState();
    // Equals kVlpCannotAnalyse, so a worker that never started is reported like a record that
    // cannot be analysed.
    int result = -1;
    {
        std::thread worker;
        VlpWaitDlg* waitPtr = nullptr;
        VlpWaitDlg wait(window(), owner_->Text("ID_STR_Wait"), [&] {
            // Raised before the thread exists, so no paint event can read the state between the
            // start of the worker and the flag.
            state.busy = true;
            worker = std::thread([&state, &result, &waitPtr] {
                result = vlp::AnalyseRecord(state);
                // Widgets may be touched on the GUI thread alone, so the worker queues the closing
                // of the box and does not call it. The queued lambda holds its own copy of the
                // pointer.
                QMetaObject::invokeMethod(
                    waitPtr, [waitPtr] { waitPtr->done(QDialog::Accepted); }, Qt::QueuedConnection);
            });
        });
        // Must come before exec(), which shows the box and thereby starts the worker that reads
        // this pointer.
        waitPtr = &wait;
        wait.exec();
        // The join makes the worker's writes to result and state visible here. The thread is not
        // joinable if the box was never shown.
        if (worker.joinable()) worker.join();
        // Cleared after the join and before PaintAll, which would otherwise draw nothing.
        state.busy = false;
        window()->setProperty("waitShownDuringRun", wait.shown);
        if (auto* label = wait.findChild<QLabel*>(QStringLiteral("wait_text")))
            window()->setProperty("waitText", label->text());
    }
    owner_->analysisRuns++;
    window()->setProperty("analysisRuns", owner_->analysisRuns);
    window()->setProperty("analysisResult", result);
    // The panes are drawn before a message box blocks, so the raw leads can be seen behind the
    // message even when the analysis failed.
    PaintAll();
    update();
    if (result == vlp::kVlpCannotAnalyse) {
        MessageBox(window(), owner_->Text("ID_STR_CannotAnalyse"), QString(), MB_OK | MB_ICONINFORMATION);
    } else if (result == vlp::kVlpRateOutOfRange) {
        MessageBox(window(), owner_->Text("ID_STR_RateOutOfRange"), QString(), MB_OK | MB_ICONINFORMATION);
    }
}

CDlgRR::CDlgRR(CTestVLPDlg* owner, QWidget* parent) : VlpPage(owner, parent, "LAYOUT:24002", "VelmoraVLPRR")
{
    for (const int id : {kVlpUpperSlider, kVlpLowerSlider}) {
        auto* slider = qobject_cast<QSlider*>(Control(id));
        if (!slider) continue;
        {
            const QSignalBlocker block(slider);
            slider->setRange(3, 23);
            slider->setValue(10);
        }
        // Each step updates the limits, the count of beats inside and the texts at once. The
        // pictures wait while the handle is being dragged; key and wheel steps redraw them
        // directly.
        connect(slider, &QAbstractSlider::valueChanged, this, [this, id, slider](int value) {
            vlp::VlpAnalysisState& s = vlp::TheVlpState();
            (id == kVlpUpperSlider ? s.upperPercent : s.lowerPercent) = value;
            vlp::ComputeRrWindow(s);
            WriteStatistics();
            if (!slider->isSliderDown()) PaintViews();
        });
        // Catches up on the pictures left out during the drag.
        connect(slider, &QAbstractSlider::sliderReleased, this, [this] { PaintViews(); });
    }
    if (auto* bar = qobject_cast<QScrollBar*>(Control(kVlpStripScroll))) {
        bar->setRange(0, 0);
        // Works like the bar of the analysis page, but in whole strips: the position is a strip
        // index and the step is the samples per strip stored by the last painting.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            vlp::ScrollCode code;
            if (!VlpScrollCodeOf(action, &code)) return;
            const vlp::VlpAnalysisState& s = vlp::TheVlpState();
            m_nStrip = vlp::StripScroll(code, m_nStrip, bar->sliderPosition(), property("samplesPerStrip").toInt(),
                                        static_cast<int>(std::min<std::size_t>(s.SampleCount(), s.x.size())));
            bar->setSliderPosition(m_nStrip);
            PaintViews();
        });
    }
}

void CDlgRR::LayOut()
{
    for (const auto& [id, rect] : RrPageLayout(size())) {
        if (QWidget* control = Control(id)) control->setGeometry(rect);
    }
}

void CDlgRR::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (root_) root_->setGeometry(rect());
    LayOut();
    // A hidden page is not drawn here; showEvent draws it at its current size when it appears.
    if (isVisible()) PaintAll();
}

void CDlgRR::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PaintAll();
}

// Draws the chart and the strips from the shared state. The strips' callback also stores the
// samples per strip, on which the scroll handler depends.
void CDlgRR::PaintViews()
{
    vlp::VlpAnalysisState& s = vlp::TheVlpState();
    // The detection run does not mark the beats inside the window, so the first painting does.
    // With no beat inside, the marking is repeated at each painting with the same result.
    if (s.insideWindow < 1 && !s.busy) vlp::ComputeRrWindow(s);
    PaintControl(kVlpRrChart, [this](DeviceContext& dc, vlp::CVLPPlot& plot, RECT r) {
        plot.RRChart(dc, r, vlp::TheVlpState(), owner_->Text("IDC_Btn_IntervalRR"));
    });
    PaintControl(kVlpStrips, [this](DeviceContext& dc, vlp::CVLPPlot& plot, RECT r) {
        const vlp::VlpAnalysisState& st = vlp::TheVlpState();
        const int m = plot.LeadStrips(dc, r, st, m_nStrip);
        setProperty("samplesPerStrip", m);
        if (auto* bar = qobject_cast<QScrollBar*>(Control(kVlpStripScroll))) {
            const int n = static_cast<int>(std::min<std::size_t>(st.SampleCount(), st.x.size()));
            const QSignalBlocker block(bar);
            // With n = 20000 and m = 1000 this is 19 - 5 = 14. The test on m avoids a division by
            // zero, and a short record's negative range becomes 0.
            bar->setRange(0, m > 0 ? std::max(0, (n - m) / m - 5) : 0);
            bar->setValue(m_nStrip);
        }
    });
}

// The order matters: PaintViews may compute the RR window, and WriteStatistics prints the number
// of beats inside it.
void CDlgRR::PaintAll()
{
    PaintViews();
    WriteStatistics();
}

// Beats are counted as beatCount - 1 in total: with 100 beats, 90 of them inside the window, the
// texts read 99, 90 and 9. The lower bound of 0 keeps an empty record from showing -1.
void CDlgRR::WriteStatistics()
{
    const vlp::VlpAnalysisState& s = vlp::TheVlpState();
    if (s.busy) return;
    const vlp::VlpUnits units = vlp::UnitsFor(owner_->Language());
    const int rate = s.Rate();
    auto set = [this](int id, const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(Control(id))) label->setText(text);
    };
    auto label = [this](const char* key) { return owner_->Text(key); };
    // The same bound as for the scroll bars: the smaller of the header's count and the samples in
    // memory. The total time is cut to whole seconds, so 10999 samples at 1000 Hz show 10.
    const int n = static_cast<int>(std::min<std::size_t>(s.SampleCount(), s.x.size()));
    set(1022, label("IDC_STATIC_RRTotalTime") + QStringLiteral(" %1").arg(rate > 0 ? n / rate : 0) + units.s);
    set(1024, label("IDC_STATIC_RRTotalBeats") + QStringLiteral(" %1").arg(std::max(s.beatCount - 1, 0)));
    set(1025, label("IDC_STATIC_RRValidBeats") + QStringLiteral(" %1").arg(s.insideWindow));
    set(1026,
        label("IDC_STATIC_RRInValidBeats") + QStringLiteral(" %1").arg(std::max(s.beatCount - s.insideWindow - 1, 0)));
    set(1028, label("IDC_STATIC_RRMinRR") + QStringLiteral(" %1").arg(vlp::SamplesToMs(s.minRR, rate)) + units.ms);
    set(1029, label("IDC_STATIC_RRMaxRR") + QStringLiteral(" %1").arg(vlp::SamplesToMs(s.maxRR, rate)) + units.ms);
    set(1030, label("IDC_STATIC_RRMeanRR") + QStringLiteral(" %1").arg(vlp::SamplesToMs(s.meanRR, rate)) + units.ms);
    set(1031, label("IDC_STATIC_RRMaxRange"));
    set(1034, label("IDC_STATIC_RRMinRange"));
    set(1033, label("IDC_STATIC_RRMaxInfo") + QStringLiteral(" %1%").arg(s.upperPercent));
    set(1036, label("IDC_STATIC_RRMinInfo") + QStringLiteral(" %1%").arg(s.lowerPercent));
}

// ---- main dialog ----

CTestVLPDlg::CTestVLPDlg() : PluginDialogBase(QStringLiteral("LAYOUT:24000"))
{
    setObjectName(QStringLiteral("VelmoraVLP"));
    // The state belongs to the process and not to the dialog, so what an earlier dialog left is
    // cleared first. Two dialogs at once would overwrite each other's record.
    vlp::TheVlpState().Reset();
}

CTestVLPDlg::~CTestVLPDlg()
{
    // The leads and results of this dialog go with it.
    vlp::TheVlpState().Reset();
}

// Collects everything that depends on the language and the product folder. It must run before the
// captions are set and before a page is made, since both take their texts from here; the criteria
// thresholds go straight into the shared state.
void CTestVLPDlg::ReadTexts()
{
    language_ = vlp::SelectVlpLanguage(m_strLanguage);
    const std::optional<std::filesystem::path> folder = plugin::ProductFolder(m_strProduct);
    const plugin::SystemSettings settings = plugin::ReadSystemSettings(folder);
    hospitalName_ = settings.hospitalName.left(128);
    signature_ = settings.signature.left(128);
    m_nPaperSize = settings.paperCode;
    std::vector<const char*> keys;
    for (const auto& [key, fallback] : VlpTextKeys())
        keys.push_back(key);
    // The answers come in the order of keys, which is the order of VlpTextKeys(); the loop below
    // relies on that to find each default.
    const QStringList read = plugin::ReadTexts(folder, QStringLiteral("Vlp.ini"), language_.section, keys);
    texts_.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // value() gives an empty string past the end of a short list, so a missing answer ends in
        // the default just like an empty one.
        QString text = read.value(static_cast<qsizetype>(i)).left(128);
        if (text.isEmpty()) text = QString::fromUtf8(VlpTextKeys()[i].second);
        texts_.insert(QLatin1String(keys[i]), text);
    }
    vlp::VlpAnalysisState& s = vlp::TheVlpState();
    const std::filesystem::path ini = folder ? *folder / "Vlp.ini" : std::filesystem::path();
    // Written on each opening, because Reset() leaves the thresholds alone; without a product
    // folder the fixed defaults replace those of an earlier dialog.
    s.qrstMs = folder ? platform::IniGetInt(ini, "Constant", "IDC_QRST", 120) : 120;
    s.las40Ms = folder ? platform::IniGetInt(ini, "Constant", "IDC_LAS40", 40) : 40;
    s.rms40uV = folder ? platform::IniGetInt(ini, "Constant", "IDC_RMS40", 20) : 20;
}

// The order carries the method: texts before captions, LayOut before the pages so that the host
// has its size, and the record before the pages because creating the analysis page sets the timer
// of the detection.
void CTestVLPDlg::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kVlpDialogStyle));
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    ReadTexts();
    // The plug-in's pictures (shipped in the product folder's "Images"): the icon, the logo and the
    // band of the title strip.
    const std::optional<std::filesystem::path> folder = plugin::ProductFolder(m_strProduct);
    const QPixmap icon = plugin::PluginPicture(folder, "Vlp502.bmp");
    if (!icon.isNull()) setWindowIcon(QIcon(icon));
    plugin::ShowPicture(FindChildById<QLabel>(kVlpLogo), folder, "Vlp509.bmp", false);
    plugin::ShowPicture(FindChildById<QLabel>(kVlpBand), folder, "Vlp510.bmp", true);
    // Control id and text key are both kept as strings, so the id is turned into a number in the
    // loop.
    const char* const captions[][2] = {{"1004", "IDC_Btn_TDAnalyse"}, {"1012", "IDC_Btn_FDA1"},
                                       {"1013", "IDC_Btn_FDA2"},      {"1014", "IDC_Btn_IntervalRR"},
                                       {"1015", "IDC_Btn_Diagnosis"}, {"1016", "IDC_Btn_PrintView"},
                                       {"1017", "IDC_Btn_Print"}};
    for (const auto& c : captions) {
        if (auto* button = FindChildById<QAbstractButton>(QByteArray(c[0]).toInt())) button->setText(Text(c[1]));
    }
    setWindowTitle(Text("ID_DLG_Title"));
    // A button that the layout lacks is passed over, and its action is then simply not offered.
    auto connectClick = [this](int id, auto slot) {
        if (auto* button = FindChildById<QAbstractButton>(id)) connect(button, &QAbstractButton::clicked, this, slot);
    };
    connectClick(kVlpClose, [this] { EndDialog(IDCANCEL); });
    for (int k = 0; k < 4; ++k)
        connectClick(kVlpPageButtons[k], [this, k] { ShowPage(k); });
    connectClick(kVlpDiagnose, [this] { Diagnose(); });
    connectClick(kVlpPreview, [this] { Print(false); });
    connectClick(kVlpPrint, [this] { Print(true); });
    LayOut();

    vlp::VlpAnalysisState& state = vlp::TheVlpState();
    CMyReadFile reader;
    // Reduced to 0 or -1. The patient line and printing both check this value and do nothing
    // unless it is 0.
    m_nReadResult = reader.ReadVlpFile(m_strPath, &state.record, &state.x, &state.y, &state.z) == kRecordRead ? 0 : -1;
    if (m_nReadResult != 0) {
        // Puts a rate other than 0 into the record, so that a division by it stays defined while
        // the message is open.
        state.record.Put<uint16_t>(vlprec::kSampleRate, 1);
        MessageBox(this, Text("ID_STR_NoData"), QString(), MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        // No page has been made at this point, so no detection timer is set for a record that
        // could not be read.
        return;
    }
    QWidget* host = FindChildById(kVlpFrameHost);
    if (host) {
        // The host is the parent and so owns both pages; this dialog is passed as the owner from
        // which they take texts and language.
        analysis_ = new CDlgTDA(this, host);
        rr_ = new CDlgRR(this, host);
        for (QWidget* page : {static_cast<QWidget*>(analysis_), static_cast<QWidget*>(rr_)})
            page->setGeometry(host->rect());
        // The RR page stays hidden until its button is pressed and draws itself when first shown.
        rr_->hide();
        analysis_->show();
    }
    if (auto* combo = FindChildById<QComboBox>(kVlpCombo)) {
        combo->clear();
        // The position in the list is the report number given to PaintVlpReport, so the order of
        // these two entries matters.
        combo->addItem(Text("ID_STR_Report1"));
        combo->addItem(Text("ID_STR_Report2"));
        combo->setCurrentIndex(0);
    }
    setProperty("displayMode", 0);
}

void CTestVLPDlg::LoadButtonImage(int id, const char* file)
{
    plugin::SetButtonImage(FindChildById<QAbstractButton>(id), m_strProduct, file);
}

// Can be called again at any size. Besides the rectangles it sets the button pictures anew and
// fits the pages to the host, whose own resize handling then redraws their panes.
void CTestVLPDlg::LayOut()
{
    // A resize can arrive before the layout's controls exist.
    if (!Root() || !FindChildById(kVlpFrameHost)) return;
    for (const auto& [id, rect] : DialogLayout(size())) {
        if (QWidget* control = FindChildById(id)) control->setGeometry(rect);
    }
    // The close button is its picture alone; without the picture it keeps its caption.
    plugin::SetButtonImage(FindChildById<QAbstractButton>(kVlpClose), plugin::ProductFolder(m_strProduct), "Close.bmp");
    // The RR page has no display mode of its own, so its visibility is asked first; otherwise the
    // mode, 0 to 2, is the index of the button to mark.
    const int shown = rr_ && rr_->isVisible() ? 3 : vlp::TheVlpState().displayMode;
    for (int k = 0; k < 4; ++k)
        LoadButtonImage(kVlpPageButtons[k], k == shown ? "CheckIn.bmp" : "CheckOut.bmp");
    if (QWidget* host = FindChildById(kVlpFrameHost)) {
        if (analysis_) analysis_->setGeometry(host->rect());
        if (rr_) rr_->setGeometry(host->rect());
    }
}

void CTestVLPDlg::OnSize(int)
{
    LayOut();
}

bool CTestVLPDlg::OnClose()
{
    // Only the close button ends the dialog.
    return true;
}

void CTestVLPDlg::paintEvent(QPaintEvent* event)
{
    HostDialog::paintEvent(event);
    PaintPatientLine();
}

// Draws the record number, name, sex and age into one label. The pixmap holds no readable text, so
// the line is also kept in the label's patientLine property.
void CTestVLPDlg::PaintPatientLine()
{
    auto* control = FindChildById<QLabel>(kVlpPatientLine);
    // Without a record that was read there is nothing to show, and the label stays as it is.
    if (!control || control->width() <= 0 || control->height() <= 0 || m_nReadResult != 0) return;
    auto memory = DeviceContext::CreateMemory(nullptr, control->width(), control->height());
    if (!memory || !memory->IsValid() || !memory->Bitmap()) return;
    const VLPRECORD& rec = vlp::TheVlpState().record;
    const RECT r{0, 0, control->width(), control->height()};
    memory->FillSolidRect(r, RGB(240, 247, 255));
    memory->FrameRect(r, RGB(14, 109, 199));
    const QString spaces(5, QLatin1Char(' '));
    // The unit byte is appended only as a printable ASCII character: 89 adds "Y", while 0 or a
    // byte from 127 up adds nothing.
    const uint8_t unit = rec.bytes[vlprec::kAgeUnit];
    const QString line = QStringLiteral("  ") + Text("ID_STR_RecordNum") +
                         plugin::RecordText(rec.Text(vlprec::kRecordNumber), 32) + spaces + Text("ID_STR_Name") +
                         plugin::RecordText(rec.Text(vlprec::kPatientName), 64) + spaces + Text("ID_STR_Sex") +
                         plugin::SexText(rec.bytes[vlprec::kSex], Text("ID_STR_Male"), Text("ID_STR_FeMale")) + spaces +
                         Text("ID_STR_Age") + QString::number(rec.bytes[vlprec::kAge]) +
                         (unit >= 32 && unit < 127 ? QString(QChar::fromLatin1(static_cast<char>(unit))) : QString());
    LogFont font;
    font.Height = FontHeightForPoints(12, memory->GetDeviceCaps(LOGPIXELSX)) + (language_.Russian() ? -1 : 0);
    font.Face = QStringLiteral("Arial");
    memory->SelectFont(font);
    memory->SetBkMode(TRANSPARENT);
    memory->SetTextColor(RGB(0, 0, 0));
    RECT text = r;
    // DT_NOPREFIX keeps an ampersand in a name as a character; without it the next letter would be
    // underlined.
    memory->DrawText(line, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    control->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
    control->setProperty("patientLine", line);
}

// Takes the index of the page button. Modes 0 to 2 share the analysis page and differ in what its
// result pane draws, while 3 swaps in the RR page.
void CTestVLPDlg::ShowPage(int page)
{
    // Refused during the detection, since ComputeSpectrum would read and write the state that the
    // worker is filling.
    if (!analysis_ || !rr_ || vlp::TheVlpState().busy) return;
    for (int k = 0; k < 4; ++k)
        LoadButtonImage(kVlpPageButtons[k], k == page ? "CheckIn.bmp" : "CheckOut.bmp");
    vlp::VlpAnalysisState& s = vlp::TheVlpState();
    if (page == 3) {
        analysis_->hide();
        rr_->show();
        // Leaves displayMode as it was, so the spectra in the state still belong to the view last
        // shown.
        return;
    }
    // Must be set before ComputeSpectrum, which takes the mode from the state and not as an
    // argument.
    s.displayMode = page;
    setProperty("displayMode", page);
    if (page != 0) vlp::ComputeSpectrum(s);
    // The result pane is drawn before the page is shown again, so the previous view does not flash
    // up.
    analysis_->PaintResult();
    rr_->hide();
    analysis_->show();
}

void CTestVLPDlg::Diagnose()
{
    RunDiagnosis<CVelmoraDiagnoseDlg>();
}

// Passes the shared state itself, not a copy, because the second report computes its spectra in
// it. printTime is left unset, which makes the footer use the current time.
void CTestVLPDlg::PaintReport(DeviceContext& dc, RECT page, int report)
{
    vlp::VlpReportInputs in;
    in.state = &vlp::TheVlpState();
    in.language = language_;
    in.texts = texts_;
    in.hospitalName = hospitalName_;
    in.signature = signature_;
    in.conclusion = m_strConclusion;
    vlp::PaintVlpReport(dc, page, report, in);
}

// Serves both buttons: atOnce is false for the preview and true for printing. The caption of the
// selected report goes to the job, while the page itself is drawn later through the callback.
void CTestVLPDlg::Print(bool atOnce)
{
    // The busy check matters for the report as well, since it reads the results and may rewrite
    // the spectra.
    if (m_nReadResult != 0 || vlp::TheVlpState().busy) return;
    auto* combo = FindChildById<QComboBox>(kVlpCombo);
    plugin::StartReportJob(this, atOnce, combo ? combo->currentText() : QString(), m_nPaperSize,
                           [this](DeviceContext& dc, RECT page) {
                               // The list is read again when the page is drawn, so the selection
                               // at that moment decides the report. An empty selection gives -1
                               // and ends in the message, with nothing drawn.
                               auto* combo = FindChildById<QComboBox>(kVlpCombo);
                               const int report = combo ? combo->currentIndex() : -1;
                               if (report < 0 || report > 1) {
                                   MessageBox(this, Text("ID_STR_SelectReport"), QString(), MB_OK | MB_ICONINFORMATION);
                                   return;
                               }
                               PaintReport(dc, page, report);
                               // The analysis page shows its own view again.
                               if (analysis_) analysis_->PaintResult();
                           });
}

}  // namespace vlpdlg
