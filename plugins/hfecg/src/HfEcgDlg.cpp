/*
 * Runs the HF-ECG window: a frameless dialog around a page with the lead II strip, the twelve
 * leads of one beat and an editable table of notch and slur counts. The record, texts and settings
 * come from TheHfEcgState, which must be filled before the dialog's Initialise; that call builds
 * and sizes the page, and only then lets the page find the R waves and run the analysis.
 * Scrolling, a click on a beat or a new gain changes the one shared TheHfEcgView, and the pictures
 * are then redrawn from it. The table's cells hold hand corrections, so the report takes its
 * counts from them and not from the analysis.
 */
#include "HfEcgDlg.h"

#include <VelmoraHFECG/VelmoraHFECG.h>

#include <PluginFrame/ListCtrlEx.h>
#include <PluginFrame/MyStatic.h>
#include <PluginFrame/ReportJob.h>
#include <PluginFrame/ReportLines.h>
#include <PluginFrame/StripScroll.h>
#include <VelmoraDiagnose/VelmoraDiagnose.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <mutex>

using namespace platform::ui;

namespace hfecgdlg {

namespace {

// Control ids as the two layouts use them: 1002 to 1007 belong to the dialog, 1008 to 1016 to the
// page.
constexpr int kDlgClose = 1002;
constexpr int kDlgPatientLine = 1003;
constexpr int kDlgDiagnose = 1004;
constexpr int kDlgPreview = 1005;
constexpr int kDlgPrint = 1006;
constexpr int kDlgPageFrame = 1007;
constexpr int kPageLeadLabel = 1008;
constexpr int kPageScrollBar = 1009;
constexpr int kPageGainLabel = 1010;
constexpr int kPageGainBox = 1011;
constexpr int kPageList = 1013;
constexpr int kPageStrip = 1015;
constexpr int kPageLeads = 1016;

// The background is bound to the object names of the two layout roots, so child widgets do not
// take it over; labels stay transparent to let it show through.
const char* const kDlgStyle =
    "QWidget#dialog_18000, QWidget#dialog_18001 { background-color: rgb(213, 228, 245); }"
    "QLabel { color: black; background: transparent; }";

HfEcgAnalysis& AnalysisSlot()
{
    // Starts with three empty functions, which CurrentAnalysis takes to mean the default library.
    static HfEcgAnalysis analysis;
    return analysis;
}

// The high-frequency library, one object for the process (its runs keep process-wide state).
HfEcgAnalysis DefaultAnalysis()
{
    // Being static, the object is reached by the lambdas without a capture and lives as long as
    // any copy of them. lastBeats reports on the latest notchSlur run, so all three must share
    // this one object.
    static CHfEcgCalc calc;
    HfEcgAnalysis a;
    a.detectR = [](ECGRECORD* record, int* positions, int* count) { calc.DetectRPosition(record, positions, count); };
    a.notchSlur = [](ECGRECORD* record, int(*table)[kHfEcgRowLength]) { calc.MyNotchSlurDetectFun(record, table); };
    a.lastBeats = [] { return calc.LastBeatPositions(); };
    return a;
}

HfEcgAnalysis CurrentAnalysis()
{
    const HfEcgAnalysis& a = AnalysisSlot();
    // A set counts only when all three functions are there. Mixing a scripted table with the
    // default beats would pair an R wave with counts from another run.
    if (a.detectR && a.notchSlur && a.lastBeats) return a;
    return DefaultAnalysis();
}

// The layouts name two controls of the plug-in frame by their own element names.
void RegisterDlgControls()
{
    static std::once_flag once;
    // This has to run before a layout that names these classes is loaded, which is why the
    // dialog's Initialise calls it first. Further dialogs find the classes already registered.
    std::call_once(once, [] {
        RegisterControlClass(QStringLiteral("hfecg_patient_line"),
                             [](QWidget* parent) { return new CMyStatic(false, 4, parent); });
        RegisterControlClass(QStringLiteral("hfecg_result_list"),
                             [](QWidget* parent) { return new CListCtrlEx(parent); });
    });
}

QString StateText(const char* key)
{
    return TheHfEcgState().Text(key);
}

}  // namespace

// Takes effect at the next Initialise of a page, which copies the set; a page already running
// makes no further analysis calls.
void SetHfEcgAnalysis(HfEcgAnalysis analysis)
{
    AnalysisSlot() = std::move(analysis);
}

plugin::PluginState& TheHfEcgState()
{
    // One state for the library: the dialog, its page and the report all read the record, texts
    // and settings from it. The record must be in place before Initialise, which uses it directly.
    static plugin::PluginState state;
    return state;
}

const plugin::PluginStartSpec& HfEcgStartSpec()
{
    static const plugin::PluginStartSpec spec = [] {
        plugin::PluginStartSpec s;
        s.iniName = QStringLiteral("HFECGAnanlysis.ini");
        // A text asked for through StateText in this file has its key in this list; a new label
        // needs its key added here too.
        s.keys = {"Cstring_WindowTitle", "Cstring_ReportTitle",  "Cstring_NoFile",
                  "Cstring_NotSupport",  "Cstring_OK",           "Cstring_Name",
                  "Cstring_Sex",         "Cstring_Male",         "Cstring_Female",
                  "Cstring_Age",         "Cstring_RecordNum",    "Cstring_HospitalNum",
                  "Cstring_ClinicNum",   "Cstring_Section",      "Cstring_BedNum",
                  "Cstring_CheckTime",   "Cstring_DiagnoseTips", "Cstring_DoctorSignature",
                  "Cstring_ReportNote",  "Cstring_PrintTime",    "Cstring_Gain",
                  "Cstring_Notch",       "Cstring_Slur",         "Cstring_Diagnose",
                  "Cstring_PrintView",   "Cstring_Print"};
        return s;
    }();
    return spec;
}

std::map<int, QRect> DialogLayout(QSize client)
{
    const int l = 0, t = 0, r = client.width(), b = client.height();
    // The row under the title is split into ten units between margins of 10. At a width of 1920 a
    // unit is 190: the patient line takes seven, from 10 to 1340, and the three buttons start at
    // 1340, 1530 and 1720.
    const int u = (r - l - 20) / 10;
    return {
        {1000, QRect(l, 0, 150, 33)},
        {1001, QRect(l + 150, 0, r, 33)},
        {kDlgClose, QRect(r - 50, 3, 47, 27)},
        {kDlgPatientLine, QRect(l + 10, t + 40, 7 * u, 40)},
        {kDlgDiagnose, QRect(l + 10 + 7 * u, t + 40, u, 40)},
        {kDlgPreview, QRect(l + 10 + 8 * u, t + 40, u, 40)},
        {kDlgPrint, QRect(l + 10 + 9 * u, t + 40, u, 40)},
        {kDlgPageFrame, QRect(l + 10, t + 90, r - l - 20, b - 2 * t - 100)},
    };
}

std::map<int, QRect> PageLayout(QSize client)
{
    const int l = 0, t = 0, r = client.width(), b = client.height();
    const int w = r - l;
    // For a page of 1900 by 980, a is 242, the strip's height, with the scroll bar directly below
    // it. c is 190, so the twelve leads take 1520 pixels across; d is 1535, where the right-hand
    // column starts, and e is 116, a third of its width. The leads and the list both end at 975, 5
    // above the bottom.
    const int a = (b - t - 10) / 4;
    const int c = w / 10;
    const int d = l + 8 * c + 15;
    const int e = (2 * c - 30) / 3;
    return {
        {kPageLeadLabel, QRect(l, t, 20, a + 20)},
        {kPageStrip, QRect(l + 20, t, w - 30, a)},
        {kPageScrollBar, QRect(l + 20, t + a, w - 30, 20)},
        {kPageLeads, QRect(l, t + a + 25, 8 * c, b - (t + a) - t - 30)},
        {kPageGainLabel, QRect(d, t + a + 45, e, 20)},
        {kPageGainBox, QRect(d + e, t + a + 45, 2 * e, 100)},
        {kPageList, QRect(d, t + a + 85, 3 * e, b - (t + a) - t - 90)},
    };
}

// ---- the per-lead page ----

CSubHFECGDlg::CSubHFECGDlg(QWidget* parent) : QWidget(parent), results_(new int[kHfEcgRows][kHfEcgRowLength])
{
    setObjectName(QStringLiteral("VelmoraHFECG_page"));
    // The array comes from a plain new, which leaves its values undefined, and the list shows them
    // as they are when no R wave is found.
    std::memset(results_.get(), 0, sizeof(int) * kHfEcgRows * kHfEcgRowLength);
    root_ = LoadLayoutInto(this, QStringLiteral("LAYOUT:18001"));
    // A control the layout lacks leaves a null pointer; the methods that use these members test
    // them first.
    strip_ = FindChildById<QLabel>(this, kPageStrip);
    leads_ = FindChildById<QLabel>(this, kPageLeads);
    bar_ = FindChildById<QScrollBar>(this, kPageScrollBar);
    gain_ = FindChildById<QComboBox>(this, kPageGainBox);
    // This gives a list only if the layout's element was created through the class registered in
    // RegisterDlgControls.
    list_ = dynamic_cast<CListCtrlEx*>(FindChildById(this, kPageList));
    if (root_) root_->setStyleSheet(QString::fromLatin1(kDlgStyle));
}

CSubHFECGDlg::~CSubHFECGDlg() = default;

int CSubHFECGDlg::ScreenPixelsPerMillimetre() const
{
    // A one-pixel memory context is enough to ask for the resolution. PaintStrip asks the same
    // kind of context, so a mouse position is converted at the scale the strip was drawn in.
    auto memory = DeviceContext::CreateMemory(nullptr, 1, 1);
    return plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSX));
}

void CSubHFECGDlg::LayOut()
{
    if (!root_) return;
    for (const auto& [id, rect] : PageLayout(size())) {
        QWidget* control = FindChildById(this, id);
        if (!control) continue;
        // A drop-down list's height in the layout includes its open list; the closed box keeps its
        // own height.
        if (id == kPageGainBox) {
            control->setGeometry(
                QRect(rect.topLeft(), QSize(rect.width(), std::min(rect.height(), control->sizeHint().height()))));
        } else {
            control->setGeometry(rect);
        }
    }
}

void CSubHFECGDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pictures are bitmaps of their labels' size, so the labels are placed first and both
    // pictures are then drawn anew.
    LayOut();
    PaintStrip();
    PaintLeads();
}

// Meant to be called once for a page, after the page has its size: each call makes the signal
// connections again, and the column widths come from the list's current width.
void CSubHFECGDlg::Initialise()
{
    LayOut();
    const QString& language = TheHfEcgState().language;
    if (QLabel* label = FindChildById<QLabel>(this, kPageGainLabel)) label->setText(StateText("Cstring_Gain"));
    if (list_ && list_->columnCount() == 0) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        list_->setFont(font);
        list_->setShowGrid(true);
        list_->verticalHeader()->hide();
        list_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The client width: the list's own, less its frame (the viewport may not be laid out yet).
        const int third = (list_->width() - 2 * list_->frameWidth()) / 3;
        // Column 0 names the lead and cannot be edited; the two count columns open an edit box.
        list_->InsertColumn(0, QString(), plugin::kColumnCentre, third, plugin::kEditNone);
        list_->InsertColumn(1, StateText("Cstring_Notch"), plugin::kColumnCentre, third, plugin::kEditBox);
        list_->InsertColumn(2, StateText("Cstring_Slur"), plugin::kColumnCentre, third, plugin::kEditBox);
    }
    if (gain_) {
        gain_->clear();
        const QString unit = UnitsFor(language).mmPerMv;
        // Entry s stands for a gain of 10 + 10 * s, from 10 to 60. OnGainChanged computes the gain
        // from the index, so the order and step here must match it.
        for (int g = 10; g <= 60; g += 10)
            gain_->addItem(QStringLiteral("%1 %2").arg(g).arg(unit));
        gain_->setCurrentIndex(0);
        // Connected after the box is filled, so that filling it does not call OnGainChanged before
        // the beats are known. Entry 0 agrees with the gain of 10 a new view starts with.
        connect(gain_, &QComboBox::currentIndexChanged, this, [this](int s) { OnGainChanged(s); });
    }
    if (bar_) {
        bar_->setSingleStep(1);
        bar_->setPageStep(10);
        // Qt sends this signal after it has set the slider position but before the value follows,
        // so the handler can still put another target in its place.
        connect(bar_, &QAbstractSlider::actionTriggered, this, [this](int action) { OnScrollAction(action); });
        connect(bar_, &QAbstractSlider::valueChanged, this, [this](int value) {
            // Changes that PaintStrip itself makes to the bar are ignored here; only a real scroll
            // moves the view.
            if (settingRange_) return;
            TheHfEcgView().scrollPos = value;
            PaintStrip();
        });
    }

    HfEcgView& view = TheHfEcgView();
    ECGRECORD* record = TheHfEcgState().record.get();
    // One copy serves all the calls below, so the table and the beats come from the same set.
    const HfEcgAnalysis analysis = CurrentAnalysis();
    count_ = 0;
    positions_.fill(0);
    analysis.detectR(record, positions_.data(), &count_);
    // The library fills at most the array; a count it reports beyond that is not taken.
    count_ = std::clamp(count_, 0, kHfEcgPositionCapacity);
    std::memset(results_.get(), 0, sizeof(int) * kHfEcgRows * kHfEcgRowLength);
    beats_.clear();
    const int rate = record->sampleRate;
    // The first beat shown is position 1; position 0 is not offered for clicking either. The
    // window reaches 0.3 s to each side: at 1000 Hz an R wave at 850 gives 550 to 1150, and one at
    // 200 starts at 0 instead of -100. With fewer than two R waves the view keeps its starting
    // values.
    if (count_ >= 2) {
        view.currentR = positions_[1];
        view.beatIndex = 1;
        view.windowFirst = std::max(0, static_cast<int>(view.currentR - 0.3 * rate));
        view.windowLast = static_cast<int>(view.currentR + 0.3 * rate);
    }
    // Without an R wave the analysis is not run and the cleared table stands. lastBeats must
    // follow notchSlur directly, since it returns the beats of that last run.
    if (count_ != 0) {
        analysis.notchSlur(record, results_.get());
        beats_ = analysis.lastBeats();
    }
    // The legend is made before painting, because PaintLeads draws the text stored in the view.
    view.legend = GainLegend(view.gain, language);
    FillResultList();
    PublishState();
    PaintStrip();
    PaintLeads();
}

void CSubHFECGDlg::FillResultList()
{
    if (!list_) return;
    const HfEcgView& view = TheHfEcgView();
    // Going to zero rows first drops the old items, typed corrections included. It is therefore
    // called only at the start and when another beat is picked.
    list_->setRowCount(0);
    list_->setRowCount(kEcgRecordLeads);
    // The analysis numbers its own beats; the shown beat is an R wave of lead II. Its counts are
    // those of the analysis beat within 150 ms of it, and there are none when no beat is that near.
    // Without any R wave the cleared results show as zeros.
    int entry = -1;
    if (count_ == 0) {
        // Any column of the cleared table would do, since every entry is zero.
        entry = 1;
    } else if (view.beatIndex >= 0 && view.beatIndex < count_) {
        // At 1000 Hz, 150 ms are 150 frames: for an R wave at 2000 an analysis beat at 2090
        // qualifies, one at 2200 does not. With a single R wave the starting index 1 lies outside
        // the positions, so the entry stays -1 and the cells are blank.
        entry = PairedBeat(beats_, positions_[static_cast<std::size_t>(view.beatIndex)],
                           TheHfEcgState().record->sampleRate);
    }
    for (int k = 0; k < kEcgRecordLeads; ++k) {
        auto cell = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            return item;
        };
        list_->setItem(k, 0, cell(LeadNames()[static_cast<std::size_t>(k)]));
        // The table has two rows for each lead, notch at 2k and slur at 2k + 1: lead 3 uses rows 6
        // and 7. The column is the analysis beat. The list takes ownership of the items.
        list_->setItem(k, 1, cell(entry < 0 ? QString() : QString::number(results_[2 * k][entry])));
        list_->setItem(k, 2, cell(entry < 0 ? QString() : QString::number(results_[2 * k + 1][entry])));
    }
    setProperty("pairedBeat", entry);
}

void CSubHFECGDlg::ListCells(std::array<QString, kEcgRecordLeads>& notch,
                             std::array<QString, kEcgRecordLeads>& slur) const
{
    // Reads the text as it stands in the list, so what the physician typed is included. A missing
    // list or cell gives an empty text.
    for (int k = 0; k < kEcgRecordLeads; ++k) {
        const QTableWidgetItem* n = list_ ? list_->item(k, 1) : nullptr;
        const QTableWidgetItem* s = list_ ? list_->item(k, 2) : nullptr;
        notch[static_cast<std::size_t>(k)] = n ? n->text() : QString();
        slur[static_cast<std::size_t>(k)] = s ? s->text() : QString();
    }
}

// Copies the view into dynamic properties, which can be read through QObject without knowing this
// class. They do not follow the view by themselves, so each change has to be followed by a call.
void CSubHFECGDlg::PublishState()
{
    const HfEcgView& view = TheHfEcgView();
    setProperty("rCount", count_);
    setProperty("beatIndex", view.beatIndex);
    setProperty("currentR", view.currentR);
    setProperty("windowFirst", view.windowFirst);
    setProperty("windowLast", view.windowLast);
    setProperty("scrollPos", view.scrollPos);
    setProperty("gain", view.gain);
    setProperty("legend", view.legend);
}

void CSubHFECGDlg::PaintStrip()
{
    if (!strip_ || strip_->width() <= 0 || strip_->height() <= 0) return;
    HfEcgView& view = TheHfEcgView();
    auto memory = DeviceContext::CreateMemory(nullptr, strip_->width(), strip_->height());
    const RECT client{0, 0, strip_->width(), strip_->height()};
    memory->FillSolidRect(client, RGB(255, 255, 255));
    const int sx = plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSX));
    const int sy = plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSY));
    const ECGRECORD& record = *TheHfEcgState().record;
    const CHFECGPlot plot(record, view, sx, sy, TheHfEcgState().language);
    // Drawing comes before the bar is set up: the number of frames that fit is known only from the
    // drawing, and both the range below and OnScrollAction need it.
    view.stripFrames = plot.DrawStrip(*memory, client, positions_.data(), count_);
    strip_->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
    if (bar_) {
        // A frame count too large for a signed int turns negative and is taken as 0; other counts
        // above the record's capacity are cut to it.
        const int n = std::clamp(static_cast<int>(static_cast<int32_t>(record.frameCount)), 0, kEcgRecordMaxFrames);
        // setRange and setValue may report a value change, whose handler would call PaintStrip
        // again from inside itself; the flag makes that handler return.
        settingRange_ = true;
        // The range ends where the last full strip begins: 10000 frames with 2500 shown and 100 to
        // a unit give 0 to 75. A recording shorter than the strip leaves nothing to scroll.
        bar_->setRange(0, std::max(0, (n - view.stripFrames) / view.scrollUnit));
        bar_->setValue(view.scrollPos);
        settingRange_ = false;
    }
    PublishState();
}

void CSubHFECGDlg::PaintLeads()
{
    if (!leads_ || leads_->width() <= 0 || leads_->height() <= 0) return;
    const HfEcgView& view = TheHfEcgView();
    auto memory = DeviceContext::CreateMemory(nullptr, leads_->width(), leads_->height());
    const RECT client{0, 0, leads_->width(), leads_->height()};
    memory->FillSolidRect(client, RGB(255, 255, 255));
    const int sx = plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSX));
    const int sy = plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSY));
    const CHFECGPlot plot(*TheHfEcgState().record, view, sx, sy, TheHfEcgState().language);
    // The speed is fixed at 100 mm/s, the figure GainLegend writes into the legend; only the gain
    // can be chosen.
    plot.DrawTwelveLeads(*memory, client, view.gain, 100, view.legend);
    leads_->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
}

void CSubHFECGDlg::OnGainChanged(int selection)
{
    HfEcgView& view = TheHfEcgView();
    // Selection 3 gives 40 mm/mV. An index outside the list, such as -1 for no selection, keeps
    // the gain and still redraws the leads.
    if (selection >= 0 && selection <= 5) {
        view.gain = 10 + 10 * selection;
        view.legend = GainLegend(view.gain, TheHfEcgState().language);
    }
    PublishState();
    PaintLeads();
}

void CSubHFECGDlg::OnScrollAction(int action)
{
    if (!bar_) return;
    const HfEcgView& view = TheHfEcgView();
    const int n =
        std::clamp(static_cast<int>(static_cast<int32_t>(TheHfEcgState().record->frameCount)), 0, kEcgRecordMaxFrames);
    const int next =
        plugin::StripScrollTarget(action, bar_->value(), bar_->sliderPosition(), view.scrollUnit, view.stripFrames, n);
    // A negative target means there is no new position to go to, so the strip is only redrawn.
    if (next < 0) {
        PaintStrip();
        return;
    }
    // Qt takes the value from the slider position once this handler returns; valueChanged then
    // stores the scroll position and paints the strip.
    bar_->setSliderPosition(next);
}

void CSubHFECGDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !strip_) return;
    // The event is in page coordinates, while the frame is counted from the strip's own left edge.
    const QPoint at = strip_->mapFrom(this, event->position().toPoint());
    const int rate = TheHfEcgState().record->sampleRate;
    // Position 0 cannot be picked, so at least two R waves are needed; a rate of 0 would make the
    // division below meaningless.
    if (!strip_->rect().contains(at) || count_ <= 1 || rate <= 0) return;
    HfEcgView& view = TheHfEcgView();
    const int sx = ScreenPixelsPerMillimetre();
    // The strip runs at 25 mm/s: with 4 pixels per millimetre and 1000 Hz a frame is 0.1 pixel
    // wide.
    const double perFrame = static_cast<double>(sx) * 25 / rate;
    // The trace is taken to start 5 mm from the left. With those figures, a click at x = 120 with
    // the bar at 3 is frame 300 + (120 - 20) / 0.1 = 1300.
    const double f = view.scrollPos * view.scrollUnit + (at.x() - 5 * sx) / perFrame;
    for (int i = 1; i < count_; ++i) {
        const int r = positions_[static_cast<std::size_t>(i)];
        // The click must fall within 0.1 s of the R wave: at 1000 Hz frame 1300 picks one at 1250.
        // The first match in order wins, and a click near none changes nothing.
        if (r - 0.1 * rate < f && f < r + 0.1 * rate) {
            view.currentR = r;
            view.beatIndex = i;
            view.windowFirst = static_cast<int>(r - 0.3 * rate);
            view.windowLast = static_cast<int>(r + 0.3 * rate);
            PaintStrip();
            // Called with the unchanged selection, this redraws the twelve leads around the new R
            // position.
            OnGainChanged(gain_ ? gain_->currentIndex() : 0);
            // The list now shows the counts of the new beat, and corrections typed for the
            // previous one are gone.
            FillResultList();
            PublishState();
            return;
        }
    }
}

// ---- the main dialog ----

CHFECGDlg::CHFECGDlg()
{
    setObjectName(QStringLiteral("VelmoraHFECG"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The view starts over with every dialog.
    HfEcgView& view = TheHfEcgView();
    view = HfEcgView{};
}

CHFECGDlg::~CHFECGDlg() = default;

// Builds the window from the loaded state: register the control classes, load the layout, set
// texts and clicks, then create the page. The page comes last because it starts the analysis.
void CHFECGDlg::Initialise()
{
    RegisterDlgControls();
    root_ = LoadLayoutInto(this, QStringLiteral("LAYOUT:18000"));
    if (root_) root_->setStyleSheet(QString::fromLatin1(kDlgStyle));
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowTitle(StateText("Cstring_WindowTitle"));
    const struct {
        int id;
        const char* key;
    } buttons[] = {
        {kDlgDiagnose, "Cstring_Diagnose"}, {kDlgPreview, "Cstring_PrintView"}, {kDlgPrint, "Cstring_Print"}};
    for (const auto& b : buttons) {
        // A button missing from the layout is passed over, here and when the clicks are connected.
        if (auto* button = FindChildById<QAbstractButton>(this, b.id)) button->setText(StateText(b.key));
    }
    auto connectClick = [this](int id, auto slot) {
        if (auto* button = FindChildById<QAbstractButton>(this, id))
            connect(button, &QAbstractButton::clicked, this, slot);
    };
    // Closing by this button accepts the dialog.
    connectClick(kDlgClose, [this] { accept(); });
    connectClick(kDlgDiagnose, [this] { Diagnose(); });
    connectClick(kDlgPreview, [this] { Print(false); });
    connectClick(kDlgPrint, [this] { Print(true); });

    const ECGRECORD& record = *TheHfEcgState().record;
    if (auto* patient = FindChildById<QLabel>(this, kDlgPatientLine)) {
        const plugin::PatientLabels labels{StateText("Cstring_RecordNum"), StateText("Cstring_Name"),
                                           StateText("Cstring_Sex"),       StateText("Cstring_Age"),
                                           StateText("Cstring_Male"),      StateText("Cstring_Female")};
        patient->setFont(plugin::PluginFont(TheHfEcgState().language, 16, false));
        patient->setText(plugin::PatientLine(record, labels));
    }
    QWidget* frame = FindChildById(this, kDlgPageFrame);
    // The page belongs to its parent widget, which deletes it. Without a frame in the layout the
    // dialog itself becomes the parent.
    page_ = new CSubHFECGDlg(frame ? frame : this);
    // This gives the page its size before its Initialise, which measures the list for its columns
    // and paints bitmaps as large as the labels.
    LayOut();
    page_->Initialise();
    page_->show();
}

void CHFECGDlg::LayOut()
{
    if (!root_) return;
    for (const auto& [id, rect] : DialogLayout(size())) {
        if (QWidget* control = FindChildById(this, id)) control->setGeometry(rect);
    }
    // Resize events can come before the page exists, hence the test. The page fills its parent,
    // and its own resizeEvent then lays out its controls.
    if (page_ && page_->parentWidget()) page_->setGeometry(page_->parentWidget()->rect());
}

void CHFECGDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The list keeps what the physician typed: a new size lays out and repaints, never refills.
    LayOut();
}

void CHFECGDlg::Diagnose()
{
    RunDiagnosis<CVelmoraDiagnoseDlg>();
}

HfEcgReportInputs CHFECGDlg::ReportInputs() const
{
    const plugin::PluginState& state = TheHfEcgState();
    HfEcgReportInputs in;
    // The record and the view are pointers into the shared state, not copies, so the struct is
    // built for immediate use and not for keeping.
    in.record = state.record.get();
    in.view = &TheHfEcgView();
    in.texts = plugin::TextsByKey(state);
    in.language = state.language;
    in.hospitalName = state.settings.hospitalName;
    in.signature = state.settings.signature;
    in.conclusion = m_strConclusion;
    // The counts are taken from the list, so the report prints the corrected values.
    if (page_) page_->ListCells(in.notch, in.slur);
    return in;
}

void CHFECGDlg::Print(bool atOnce)
{
    // The inputs are gathered inside the callback, when a page is drawn, so they reflect the list
    // and texts at that moment. The callback holds this dialog, which must therefore outlive the
    // job.
    plugin::StartReportJob(this, atOnce, StateText("Cstring_WindowTitle") + StateText("Cstring_PrintView"),
                           TheHfEcgState().settings.paperCode,
                           [this](DeviceContext& dc, RECT page) { PrintReportPage(dc, page, ReportInputs()); });
}

}  // namespace hfecgdlg
