/*
 * Runs the heart-rate turbulence dialog from the record file to the screen and the printed report.
 * RunAnalysis loads the texts, reads the record, finds the R positions and has the kernel analyse
 * two leads, leaving the outcome in the process-wide view that the drawing functions read. The
 * mode buttons, the scroll bar and a click on a beat then change that view and redraw from it
 * without analysing again. The strip is drawn into a bitmap that is copied at paint time, while
 * the tachogram is drawn straight onto its control; both paints arrive through eventFilter and
 * need a loaded record.
 */
#include "HrtDlg.h"

#include <VelmoraHRT/PublicBase.h>

#include <PluginFrame/ButtonImage.h>
#include <PluginFrame/MyStatic.h>
#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportJob.h>
#include <VelmoraHRT/HrtReport.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

using namespace platform::ui;

namespace hrtdlg {

namespace {

constexpr int kHrtClose = 1000;
constexpr int kHrtPatientLine = 1001;
// LayoutControls places the four mode and print buttons as kHrtSingle + 0 to 3, so the ids from
// here to kHrtPrint must stay consecutive and in their left-to-right order.
constexpr int kHrtSingle = 1002;
constexpr int kHrtMean = 1003;
constexpr int kHrtPreview = 1004;
constexpr int kHrtPrint = 1005;
constexpr int kHrtScroll = 1006;
constexpr int kHrtHistory = 1012;
constexpr int kHrtTachogram = 1019;
constexpr int kHrtStrip = 1021;

const char* const kHrtDialogStyle =
    "QWidget#dialog_21000 { background-color: rgb(213, 228, 245); }"
    "QLabel { color: rgb(19, 74, 95); background: transparent; }";

// The record the dialog shows, its texts and settings: one per process.
plugin::PluginState& TheHrtRecordState()
{
    // Allocated once and never deleted: the view keeps a plain pointer to the record held here,
    // and that pointer has to outlive the dialog.
    static plugin::PluginState* state = new plugin::PluginState();
    return *state;
}

// The start-up's refusals: a file that cannot be read whole is a missing file; a record the
// analysis cannot take is refused like a non-standard lead set.
const plugin::PluginStartSpec& HrtStartSpec()
{
    static const plugin::PluginStartSpec spec = [] {
        plugin::PluginStartSpec s;
        s.iniName = QStringLiteral("HRTAnanlysis.ini");
        s.keys = {"IDOK", "Cstring_NoFile", "Cstring_NotSupport", "Cstring_WindowTitle"};
        s.okKey = "IDOK";
        s.refusedReadIsNoFile = true;
        // RunAnalysis indexes the samples up to frameCount without a check of its own and relies
        // on this test to keep the count within the sample array.
        s.recordUsable = [](const ECGRECORD& record) { return hrtview::RecordUsable(record); };
        return s;
    }();
    return spec;
}

// An id the layout lacks is ignored, because qobject_cast of a null pointer gives null; a control
// that is neither a label nor a button keeps its text.
void HrtSetText(const HostBase& host, int id, const QString& text)
{
    QWidget* control = host.FindChildById(id);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    }
}

}  // namespace

// RunAnalysis reads m_waveInfo up to rCount, which is clamped to kHrtViewMaxBeats, so the 6000
// entries must never be fewer than that limit. The view outlives the dialog, hence the Reset:
// without it the mode, selected beat and scroll position of the previous dialog would carry over.
CHRTDlg::CHRTDlg()
    : PluginDialogBase(QStringLiteral("LAYOUT:21000")), m_hrtInfo(kHrtMaxQualifyingBeats), m_waveInfo(6000)
{
    setObjectName(QStringLiteral("VelmoraHRT"));
    TheHrtView().Reset();
}

CHRTDlg::~CHRTDlg() = default;

// The patient line is created before RunAnalysis because LayoutControls, called from there, finds
// it by its object name and resizes it. It is a child of the placeholder, which therefore owns it
// and sets its coordinate origin.
void CHRTDlg::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kHrtDialogStyle));
    // The patient line is the kit's text static: left-aligned, vertically centred.
    if (auto* placeholder = FindChildById<QLabel>(kHrtPatientLine)) {
        auto* header = new CMyStatic(false, 4, placeholder);
        header->setObjectName(QStringLiteral("patient_line"));
        header->setGeometry(placeholder->rect());
        header->show();
    }
    for (int id : {kHrtTachogram, kHrtStrip}) {
        if (QWidget* area = FindChildById(id)) {
            // Clicks reach the dialog, which picks the beat under the marker band.
            area->setAttribute(Qt::WA_TransparentForMouseEvents);
            area->installEventFilter(this);
        }
    }
    auto click = [this](int id, auto slot) {
        if (auto* button = FindChildById<QAbstractButton>(id)) connect(button, &QAbstractButton::clicked, this, slot);
    };
    click(kHrtClose, [this] { EndDialog(IDOK); });
    click(kHrtSingle, [this] { SetMode(1); });
    click(kHrtMean, [this] { SetMode(0); });
    click(kHrtPreview, [this] { OnBnClickedPrintPreview(); });
    click(kHrtPrint, [this] { OnBnClickedPrint(); });
    if (auto* bar = FindChildById<QScrollBar>(kHrtScroll)) {
        // There is nothing to scroll until RedrawStrip has measured the record and set the real
        // range.
        bar->setRange(0, 0);
        // Qt emits actionTriggered after moving the slider position but before committing the
        // value, so OnScroll can still replace the target with its own.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) { OnScroll(action); });
    }
    RunAnalysis();  // reads the texts, putting the shipped files in place first
    // The banner: bitmap 822 at the left, bitmap 823 over the rest of the strip (pictures of the
    // data folder's "Images", shipped with the plug-in).
    const std::optional<std::filesystem::path> folder = plugin::ProductFolder(m_strProduct);
    plugin::ShowPicture(FindChildById<QLabel>(1017), folder, "Hrt822.bmp", false);
    plugin::ShowPicture(FindChildById<QLabel>(1018), folder, "Hrt823.bmp", true);
    if (!TheHrtRecordState().recordLoaded) return;
    if (auto* header = findChild<CMyStatic*>(QStringLiteral("patient_line"))) {
        header->setText(CHRTPlot::FormatPatientLine(*TheHrtRecordState().record));
    }
}

// The texts have to be loaded before the first Get call, and the language has to reach the view
// before anything drawn asks Russian() for its units and font height.
void CHRTDlg::LoadTexts()
{
    CPublicBase::LoadTexts(m_strProduct, m_strLanguage);
    HrtViewState& view = TheHrtView();
    view.language = m_strLanguage;
    HrtSetText(*this, 1022, CPublicBase::GetResultHeading());
    HrtSetText(*this, 1025, CPublicBase::GetRiskHeading());
    HrtSetText(*this, 1027, CPublicBase::GetMeanHeartRate());
    HrtSetText(*this, 1028, CPublicBase::GetInfarctionHistory());
    HrtSetText(*this, 1030, CPublicBase::GetLvef());
    HrtSetText(*this, kHrtSingle, CPublicBase::GetText(kHrtTextSingleMode));
    HrtSetText(*this, kHrtMean, CPublicBase::GetText(kHrtTextMeanMode));
    HrtSetText(*this, kHrtPreview, CPublicBase::GetText(kHrtTextPrintView));
    HrtSetText(*this, kHrtPrint, CPublicBase::GetText(kHrtTextPrint));
    setWindowTitle(CPublicBase::GetWindowTitle());
}

bool CHRTDlg::LoadRecord()
{
    plugin::PluginState& state = TheHrtRecordState();
    // Nothing of the previous dialog's record is kept, whatever the read gives.
    std::memset(static_cast<void*>(state.record.get()), 0, sizeof(ECGRECORD));
    // The refusal box takes its texts from the table LoadTexts has just read: the settings and
    // texts are read once per dialog.
    const plugin::PluginStartSpec& spec = HrtStartSpec();
    state.language = m_strLanguage;
    state.folder = plugin::ProductFolder(m_strProduct);
    state.keys = spec.keys;
    // The texts pair with spec.keys by position: OK, no file, not supported, window title. A
    // change in the order of one list needs the same change in the other.
    state.texts = QStringList{CPublicBase::GetText(kHrtTextOk), CPublicBase::GetText(kHrtTextNoFile),
                              CPublicBase::GetText(kHrtTextNotSupport), CPublicBase::GetText(kHrtTextWindowTitle)};
    return plugin::ReadPluginRecord(spec, m_strPath, state);
}

// The order matters: texts come before the record because a refusal shows them, layout comes
// before drawing because the bitmap takes its size from the control, and the scales come before
// the final redraw. A refused record closes the dialog with IDCANCEL and leaves the view without a
// new record pointer.
void CHRTDlg::RunAnalysis()
{
    LoadTexts();
    if (!LoadRecord()) {
        EndDialog(IDCANCEL);
        return;
    }
    HrtViewState& view = TheHrtView();
    const ECGRECORD& record = *TheHrtRecordState().record;
    view.record = &record;
    LayoutControls();
    FillHistoryCombo();
    view.pxPerMmX = plugin::PixelsPerMillimetre(logicalDpiX());
    view.pxPerMmY = plugin::PixelsPerMillimetre(logicalDpiY());

    int count = 0;
    m_kernel.DetectRPosition(TheHrtRecordState().record.get(), view.rPos, &count);
    // The clamp keeps every later loop over rPos and beatLabel inside the view's arrays, whatever
    // count the kernel reports.
    view.rCount = std::clamp(count, 0, kHrtViewMaxBeats);
    // Without beats the traces are still drawn, but m_bAnalysed stays false, so the result fields
    // are not written and clicks on the strip select nothing.
    if (view.rCount == 0) {
        RedrawStrip();
        return;
    }
    // With a single R position there is no second beat to select.
    view.selectedR = view.selectedBeat < view.rCount ? view.rPos[view.selectedBeat] : 0;
    view.meanRR = hrtview::MeanRR(view.rPos, view.rCount, record.sampleRate);

    const int frames = static_cast<int>(record.frameCount);
    std::vector<int> leadII(static_cast<std::size_t>(frames));
    std::vector<int> leadV1(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        // Columns 1 and 6 are the ones ChannelValue returns for channels 2 and 7, which the
        // twelve-lead frame names II and V1.
        leadII[static_cast<std::size_t>(f)] = record.samples[f][1];
        leadV1[static_cast<std::size_t>(f)] = record.samples[f][6];
    }
    // The buffers are members and are cleared before the call, so entries the kernel does not fill
    // read as zero.
    std::fill(m_hrtInfo.begin(), m_hrtInfo.end(), HRTINFO{});
    std::fill(m_waveInfo.begin(), m_waveInfo.end(), HRTWAVEINFO{});
    view.average = AVERHRTINFO{};
    // DrawMeanTachogram takes a result of 0 to mean that there are no averages to show.
    view.analysisResult =
        m_kernel.HRTAnalysis(leadII.data(), leadV1.data(), record.sampleRate, frames, static_cast<short>(view.mode),
                             m_hrtInfo.data(), &view.average, m_waveInfo.data(), &m_nKernelAux);
    setProperty("analysisRuns", ++m_nAnalysisRuns);
    view.firstBeat = m_hrtInfo[0];
    for (int i = 0; i < view.rCount; ++i)
        view.beatLabel[i] = m_waveInfo[static_cast<std::size_t>(i)].label;
    // This must be set before WriteResultTexts, which returns at once while it is false.
    m_bAnalysed = true;

    WriteResultTexts();
    HrtSetText(*this, 1011, hrtview::HeartRateText(view.meanRR, m_strLanguage));
    if (view.Russian()) HrtSetText(*this, 1026, QStringLiteral("TS <= 2.5 %1/RR").arg(QStringLiteral("мс")));
    RedrawStrip();
}

// Each value goes to two fields: the result rows 1007 and 1008, and the rows 1009 and 1010 under
// the risk heading. Mode 1 takes the first analysed beat, any other mode the average.
void CHRTDlg::WriteResultTexts()
{
    if (!m_bAnalysed) return;
    const HrtViewState& view = TheHrtView();
    const float to = view.mode == 1 ? view.firstBeat.to : view.average.to;
    const float ts = view.mode == 1 ? view.firstBeat.ts : view.average.ts;
    HrtSetText(*this, 1007, hrtview::ValueText(to));
    HrtSetText(*this, 1009, hrtview::ValueText(to));
    HrtSetText(*this, 1008, hrtview::ValueText(ts));
    HrtSetText(*this, 1010, hrtview::ValueText(ts));
}

void CHRTDlg::FillHistoryCombo()
{
    if (auto* combo = FindChildById<QComboBox>(kHrtHistory)) {
        // Clearing first keeps a repeated call from doubling the two items.
        combo->clear();
        combo->addItem(CPublicBase::GetYes());
        combo->addItem(CPublicBase::GetNo());
        combo->setCurrentIndex(0);
    }
}

void CHRTDlg::LoadButtonImage(int id, const char* file)
{
    plugin::SetButtonImage(FindChildById<QAbstractButton>(id),
                           CPublicBase::GetImagePath(m_strProduct, QLatin1String(file)));
}

// Computes the layout from the window size. For 1920 by 1080, the column unit u is 190, the lower
// edge of the header y0 is 90, each half v is 495 high and the text row c is 12; the labels then
// start at x1 = 1345 and the values at x2 = 1725. Negative widths and heights from a very small
// window become 0.
void CHRTDlg::LayoutControls()
{
    if (!Root() || !FindChildById(kHrtStrip)) return;
    if (QScreen* s = screen()) {
        // Setting the geometry can lead back here through OnSize; comparing first lets that second
        // pass end instead of resizing again.
        if (geometry() != s->availableGeometry()) setGeometry(s->availableGeometry());
    }
    setWindowTitle(CPublicBase::GetWindowTitle());
    const int L = 0, T = 0, W = width(), H = height();
    const int u = (W - 20) / 10;
    const int y0 = T + 90;
    const int v = (H - y0) / 2;
    const int c = v / 40;
    const int x1 = L + 10 + 7 * u + 5;
    const int x2 = x1 + 2 * u;
    const int w3 = 3 * u / 4;
    auto place = [this](int id, int x, int y, int w, int h) {
        if (QWidget* control = FindChildById(id)) control->setGeometry(x, y, std::max(0, w), std::max(0, h));
    };
    place(1017, L, 0, 150, 33);
    place(1018, L + 150, 0, W, 33);
    place(kHrtClose, W - 50, 3, 47, 27);
    place(kHrtPatientLine, L + 10, T + 40, 6 * u, 40);
    for (int k = 0; k < 4; ++k)
        place(kHrtSingle + k, L + 10 + (6 + k) * u, T + 40, u, 40);
    place(kHrtTachogram, L + 10, y0, 7 * u, v);
    place(1022, x1, y0 + 2 * c, 3 * u, 2 * c);
    const int labels[] = {1023, 1024, 1025, 1032, 1026, 1027, 1028, 1029, 1030};
    for (int k = 0; k < 9; ++k)
        place(labels[k], x1, y0 + (5 + 3 * k) * c, 2 * u, 2 * c);
    const int values[] = {1007, 1008, 1009, 1010, 1011, 1012, 1013, 1016};
    // Row 11 is left out because the risk heading 1025 stands there with no value beside it; the
    // other rows match those of the labels.
    const int rows[] = {5, 8, 14, 17, 20, 23, 26, 29};
    for (int k = 0; k < 8; ++k)
        place(values[k], x2, y0 + rows[k] * c, w3, 2 * c);
    place(1031, x2 + w3 + 5, y0 + 29 * c, 12, 2 * c);
    // The strip ends at y0 + 2 * v - 25, exactly where the scroll bar begins, so the two heights
    // have to change together.
    place(kHrtStrip, L + 10, y0 + v + 10, W - 20, v - 35);
    place(kHrtScroll, L + 10, y0 + 2 * v - 25, W - 20, 20);
    if (auto* header = findChild<CMyStatic*>(QStringLiteral("patient_line"))) {
        header->setGeometry(0, 0, std::max(0, 6 * u), 40);
    }
    LoadButtonImage(kHrtClose, "Close.bmp");
    LoadButtonImage(kHrtSingle, TheHrtView().mode == 1 ? "CheckIn.bmp" : "CheckOut.bmp");
    LoadButtonImage(kHrtMean, TheHrtView().mode == 1 ? "CheckOut.bmp" : "CheckIn.bmp");
}

void CHRTDlg::OnSize(int)
{
    LayoutControls();
    if (TheHrtRecordState().recordLoaded) RedrawStrip();
}

// Mode 1 is the single beat and 0 the mean. The view already holds both sets of results, so a
// switch only picks between them. RedrawStrip updates the strip alone, which is why the tachogram
// gets its own update.
void CHRTDlg::SetMode(int mode)
{
    HrtViewState& view = TheHrtView();
    view.mode = mode;
    LoadButtonImage(kHrtSingle, mode == 1 ? "CheckIn.bmp" : "CheckOut.bmp");
    LoadButtonImage(kHrtMean, mode == 1 ? "CheckOut.bmp" : "CheckIn.bmp");
    WriteResultTexts();
    RedrawStrip();
    if (QWidget* area = FindChildById(kHrtTachogram)) area->update();
}

// Positions count steps of scrollStep samples, not pixels or samples. At this point value() is
// still the old position, while sliderPosition() is where the thumb has been dragged.
void CHRTDlg::OnScroll(int action)
{
    auto* bar = FindChildById<QScrollBar>(kHrtScroll);
    const ECGRECORD* record = TheHrtView().record;
    if (!bar || !record) return;
    HrtViewState& view = TheHrtView();
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = hrtview::kLineLeft; break;
    case QAbstractSlider::SliderSingleStepAdd: code = hrtview::kLineRight; break;
    case QAbstractSlider::SliderPageStepSub: code = hrtview::kPageLeft; break;
    case QAbstractSlider::SliderPageStepAdd: code = hrtview::kPageRight; break;
    case QAbstractSlider::SliderMove: code = hrtview::kThumb; break;
    default: return;
    }
    const int next = hrtview::ScrollTarget(code, bar->value(), bar->sliderPosition(), view.visibleSamples,
                                           static_cast<int>(record->frameCount), view.scrollStep);
    view.scrollPos = std::min(next, bar->maximum());
    // This overrides the position Qt chose for the action, so the bar and the strip agree when the
    // value is committed.
    bar->setSliderPosition(view.scrollPos);
    RedrawStrip();
}

void CHRTDlg::RedrawStrip()
{
    QWidget* area = FindChildById(kHrtStrip);
    if (!area || area->width() <= 0 || area->height() <= 0) return;
    HrtViewState& view = TheHrtView();
    auto memory = DeviceContext::CreateMemory(nullptr, area->width(), area->height());
    const RECT r{0, 0, area->width(), area->height()};
    memory->FillSolidRect(r, RGB(255, 255, 255));
    // Drawing also measures: it stores scrollMax in the view, so the bar's range can be set only
    // afterwards.
    hrtplot::DrawStrip(*memory, r, view);
    // The deep copy lets the picture outlive the memory context, which ends with this call.
    m_stripImage = memory->Bitmap()->copy();
    if (auto* bar = FindChildById<QScrollBar>(kHrtScroll)) {
        // The bar only follows the view here, so its change signals are held back.
        const QSignalBlocker block(bar);
        bar->setRange(0, view.scrollMax);
        // Has to match the 10 positions that ScrollTarget moves for a page.
        bar->setPageStep(10);
        bar->setValue(std::min(view.scrollPos, view.scrollMax));
    }
    area->update();
}

void CHRTDlg::PaintTachogram(QWidget* area)
{
    DeviceContext dc(area);
    if (!dc.IsValid()) return;
    dc.FillSolidRect(RECT{0, 0, area->width(), area->height()}, RGB(213, 228, 245));
    hrtplot::DrawTachogramArea(dc, RECT{0, 0, area->width(), area->height()}, TheHrtView());
}

void CHRTDlg::PaintStrip(QWidget* area)
{
    // Covers a control resized since the last drawing; the copy below then needs no scaling.
    if (m_stripImage.size() != area->size()) RedrawStrip();
    DeviceContext dc(area);
    if (!dc.IsValid() || m_stripImage.isNull()) return;
    // The strip was drawn off screen; one copy puts it on the control.
    dc.DrawImage(RECT{0, 0, area->width(), area->height()}, m_stripImage);
}

// Returning true stops the control's own painting, which would otherwise cover the drawing. Until
// a record is loaded the controls paint themselves.
bool CHRTDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && TheHrtRecordState().recordLoaded) {
        auto* area = static_cast<QWidget*>(watched);
        if (area == FindChildById(kHrtTachogram)) {
            PaintTachogram(area);
            return true;
        }
        if (area == FindChildById(kHrtStrip)) {
            PaintStrip(area);
            return true;
        }
    }
    return HostDialog::eventFilter(watched, event);
}

void CHRTDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget* strip = FindChildById(kHrtStrip);
    if (strip && event->button() == Qt::LeftButton && m_bAnalysed) {
        // The rectangle is in screen coordinates because the click is compared as a global
        // position.
        const QRect screenRect(strip->mapToGlobal(QPoint(0, 0)), strip->size());
        const int beat = hrtview::BeatAtClick(TheHrtView(), screenRect, event->globalPosition().toPoint());
        if (beat > 0) {
            HrtViewState& view = TheHrtView();
            // The index and the sample position must change together: the tachogram is centred on
            // selectedBeat, while the marker turns red by selectedR.
            view.selectedBeat = beat;
            view.selectedR = view.rPos[beat];
            RedrawStrip();
            if (QWidget* area = FindChildById(kHrtTachogram)) area->update();
        }
    }
    HostDialog::mousePressEvent(event);
}

void CHRTDlg::OnBnClickedPrint()
{
    PrintReport(true);
}

void CHRTDlg::OnBnClickedPrintPreview()
{
    PrintReport(false);
}

// The inputs are read when the page is drawn, not when the button is pressed, and the page comes
// from the same view as the screen, so it follows the current mode and selection.
void CHRTDlg::PrintReport(bool atOnce)
{
    if (!TheHrtRecordState().recordLoaded) return;
    // The paper, landscape and 600 dpi on this job's printer only: the host's own settings and
    // its later jobs stay as they were.
    plugin::StartReportJob(
        this, atOnce, CPublicBase::GetWindowTitle(), CPublicBase::GetPrintPaper(),
        [this](DeviceContext& dc, RECT page) { PrintHrtReport(dc, page, TheHrtView(), ReportInputs()); });
}

HrtReportInputs CHRTDlg::ReportInputs() const
{
    HrtReportInputs in;
    // The history box takes typed text; text that selects no item prints as typed.
    if (auto* combo = FindChildById<QComboBox>(kHrtHistory)) in.history = combo->currentText();
    if (auto* edit = FindChildById<QLineEdit>(1013)) in.sdnn = edit->text();
    if (auto* edit = FindChildById<QLineEdit>(1016)) in.lvef = edit->text();
    return in;
}

}  // namespace hrtdlg
