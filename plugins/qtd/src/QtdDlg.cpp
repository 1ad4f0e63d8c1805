#include "QtdDlg.h"

#include <VelmoraQTd/VelmoraQTd.h>

#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportJob.h>
#include <PluginFrame/ReportLines.h>
#include <PluginFrame/StripScroll.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace platform::ui;

namespace qtddlg {

namespace {

constexpr int kQtdSpeed = 1000;
constexpr int kQtdGain = 1001;
constexpr int kQtdMeasure = 1003;
constexpr int kQtdAdvice = 1005;
constexpr int kQtdScroll = 1006;
constexpr int kQtdPlot = 1007;
constexpr int kQtdClose = 1008;
constexpr int kQtdPreview = 1011;
constexpr int kQtdPrint = 1012;
constexpr int kQtdPatient = 20001;
constexpr int kQtdAdviceGroup = 1002;
constexpr int kQtdAdviceEdit = 1004;

const char* const kQtdDlgStyle =
    "QWidget#dialog_20002, QWidget#dialog_20000 { background-color: rgb(213, 228, 245); }"
    "QLabel { color: black; background: transparent; }";

QString QtdText(const char* key)
{
    return TheQtdState().Text(key);
}

int QtdFrames(const ECGRECORD& record)
{
    return std::clamp(static_cast<int>(static_cast<int32_t>(record.frameCount)), 0, kEcgRecordMaxFrames);
}

}  // namespace

plugin::PluginState& TheQtdState()
{
    static plugin::PluginState state;
    return state;
}

const plugin::PluginStartSpec& QtdStartSpec()
{
    static const plugin::PluginStartSpec spec = [] {
        plugin::PluginStartSpec s;
        s.iniName = QStringLiteral("QTdAnanlysis.ini");
        s.keys = {"IDC_DoctorAdvice",
                  "IDOK",
                  "IDCANCEL",
                  "Cstring_NoFile",
                  "Cstring_NotSupport",
                  "Cstring_WindowTitle",
                  "Cstring_TimeDifference",
                  "Cstring_AmplitudeDifference",
                  "Cstring_ConvertToHR",
                  "Cstring_MeasureResult",
                  "Cstring_PaperSpeed",
                  "Cstring_Gain",
                  "Cstring_Measure",
                  "Cstring_Edit",
                  "Cstring_PatientInfo",
                  "Cstring_QTdIndex1",
                  "Cstring_RRInterval",
                  "Cstring_QTdReport",
                  "Cstring_CheckDate",
                  "Cstring_CheckTime",
                  "Cstring_Name",
                  "Cstring_Sex",
                  "Cstring_Male",
                  "Cstring_Female",
                  "Cstring_Age",
                  "Cstring_RecordNum",
                  "Cstring_HospitalNum",
                  "Cstring_ClinicalNum",
                  "Cstring_ApplySection",
                  "Cstring_BedNum",
                  "Cstring_QTdIndex2",
                  "Cstring_DoctorAdvice2",
                  "Cstring_DoctorSignature",
                  "Cstring_PrintTime",
                  "Cstring_ReportNote",
                  "Cstring_PrintView",
                  "Cstring_Print"};
        s.okKey = "IDOK";
        return s;
    }();
    return spec;
}

std::map<int, QRect> DialogLayout(QSize client)
{
    const int l = 0, t = 0, r = client.width(), b = client.height();
    const int u = (r - l - 20) / 11;
    const int d = l + 10;
    const int h = b - 2 * t - 110;
    return {
        {1009, QRect(l, 0, 150, 33)},
        {1010, QRect(l + 150, 0, r, 33)},
        {kQtdClose, QRect(r - 50, 3, 47, 27)},
        {kQtdPatient, QRect(d, t + 40, 5 * u, 50)},
        {kQtdSpeed, QRect(d + 5 * u, t + 40, u, 50)},
        {kQtdGain, QRect(d + 6 * u, t + 40, u, 50)},
        {kQtdMeasure, QRect(d + 7 * u, t + 40, u, 50)},
        {kQtdAdvice, QRect(d + 8 * u, t + 40, u, 50)},
        {kQtdPreview, QRect(d + 9 * u + 5, t + 40, u, 50)},
        {kQtdPrint, QRect(d + 10 * u + 5, t + 40, u, 50)},
        {kQtdPlot, QRect(d, t + 100, 9 * u, h - 20)},
        {kQtdScroll, QRect(d, t + 80 + h, 9 * u, 20)},
        {0, QRect(d + 9 * u + 5, t + 100, 2 * u, h)},
    };
}

// ---- the advice dialog ----

CDoctorAdviceDlg::CDoctorAdviceDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VelmoraQTd_advice"));
    QWidget* root = LoadLayoutInto(this, QStringLiteral("LAYOUT:20000"));
    if (root) {
        root->setStyleSheet(QString::fromLatin1(kQtdDlgStyle));
        // The template places its controls by position and gives the box no size hint of its own:
        // the box keeps the template's size, else it would open with no room for them.
        setFixedSize(root->size());
    }
    setWindowTitle(QtdText("IDC_DoctorAdvice"));
    if (auto* group = FindChildById<QGroupBox>(this, kQtdAdviceGroup)) group->setTitle(QtdText("IDC_DoctorAdvice"));
    if (auto* ok = FindChildById<QAbstractButton>(this, 1)) {
        ok->setText(QtdText("IDOK"));
        connect(ok, &QAbstractButton::clicked, this, [this] {
            if (auto* edit = FindChildById<QPlainTextEdit>(this, kQtdAdviceEdit)) m_strAdvice = edit->toPlainText();
            accept();
        });
    }
    if (auto* cancel = FindChildById<QAbstractButton>(this, 2)) {
        cancel->setText(QtdText("IDCANCEL"));
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    }
}

int CDoctorAdviceDlg::RunModal()
{
    if (auto* edit = FindChildById<QPlainTextEdit>(this, kQtdAdviceEdit)) edit->setPlainText(m_strAdvice);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDoctorAdviceDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the box: only its buttons do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the main dialog ----

CQTdDlg::CQTdDlg()
{
    setObjectName(QStringLiteral("VelmoraQTd"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The view starts over with every dialog; the doctor's advice stays.
    ResetQtdView(TheQtdView());
}

CQTdDlg::~CQTdDlg() = default;

void CQTdDlg::Initialise()
{
    root_ = LoadLayoutInto(this, QStringLiteral("LAYOUT:20002"));
    if (root_) root_->setStyleSheet(QString::fromLatin1(kQtdDlgStyle));
    plot_ = FindChildById<QLabel>(this, kQtdPlot);
    bar_ = FindChildById<QScrollBar>(this, kQtdScroll);
    measure_ = FindChildById<QAbstractButton>(this, kQtdMeasure);
    panel_ = findChild<QLabel*>(QStringLiteral("static_results"));
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowTitle(QtdText("Cstring_WindowTitle"));
    const struct {
        int id;
        const char* key;
    } captions[] = {{kQtdSpeed, "Cstring_PaperSpeed"},  {kQtdGain, "Cstring_Gain"},
                    {kQtdMeasure, "Cstring_Measure"},   {kQtdAdvice, "IDC_DoctorAdvice"},
                    {kQtdPreview, "Cstring_PrintView"}, {kQtdPrint, "Cstring_Print"}};
    for (const auto& c : captions) {
        if (auto* button = FindChildById<QAbstractButton>(this, c.id)) button->setText(QtdText(c.key));
    }
    // Button pictures of the product folder, where it has them.
    if (const auto folder = plugin::ProductFolder(m_strProduct)) {
        const struct {
            int id;
            const char* file;
        } images[] = {{kQtdClose, "Close.bmp"},
                      {kQtdSpeed, "Speed.bmp"},
                      {kQtdGain, "Gain.bmp"},
                      {kQtdMeasure, "Measure.bmp"},
                      {kQtdAdvice, "DocAdvice.bmp"}};
        for (const auto& image : images) {
            const std::filesystem::path file = *folder / "Images" / image.file;
            auto* button = FindChildById<QAbstractButton>(this, image.id);
            if (!button || !std::filesystem::exists(file)) continue;
            QPixmap pixmap(QString::fromStdString(file.string()));
            if (pixmap.isNull()) continue;
            pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 0)));
            button->setIcon(QIcon(pixmap));
            button->setIconSize(pixmap.size());
        }
    }
    auto connectClick = [this](int id, auto slot) {
        if (auto* button = FindChildById<QAbstractButton>(this, id))
            connect(button, &QAbstractButton::clicked, this, slot);
    };
    connectClick(kQtdClose, [this] { accept(); });
    connectClick(kQtdSpeed, [this] { OnSpeed(); });
    connectClick(kQtdGain, [this] { OnGain(); });
    connectClick(kQtdAdvice, [this] { OnAdvice(); });
    connectClick(kQtdPreview, [this] { Print(false); });
    connectClick(kQtdPrint, [this] { Print(true); });
    if (measure_) {
        connect(measure_, &QAbstractButton::toggled, this, [this](bool on) {
            caliperState_ = 0;
            if (!on) Redraw();
        });
    }
    if (bar_) {
        bar_->setSingleStep(1);
        bar_->setPageStep(10);
        connect(bar_, &QAbstractSlider::actionTriggered, this, [this](int action) { OnScrollAction(action); });
        connect(bar_, &QAbstractSlider::valueChanged, this, [this](int value) {
            if (settingRange_) return;
            TheQtdView().scrollPos = value;
            Redraw();
        });
    }
    if (plot_) {
        plot_->setMouseTracking(true);
        plot_->installEventFilter(this);
    }
    LayOut();
    QtdView& view = TheQtdView();
    auto memory = DeviceContext::CreateMemory(nullptr, 1, 1);
    view.px = plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSX));
    view.py = plugin::PixelsPerMillimetre(memory->GetDeviceCaps(LOGPIXELSY));
    Detect();
    Redraw();
}

void CQTdDlg::Detect()
{
    QtdView& view = TheQtdView();
    ECGRECORD* record = TheQtdState().record.get();
    const int rate = record->sampleRate;
    CQtdCalc calc;
    view.r.fill(0);
    view.rCount = 0;
    rr_ = 0;
    calc.DetectRPosition(record, view.r.data(), &view.rCount, rr_);
    // The library fills at most the lists; a count beyond them is not taken.
    view.rCount = std::clamp(view.rCount, 0, kQtdListCapacity);
    view.onsets.fill(0);
    view.ends.fill(0);
    view.onsetCount = 0;
    view.endCount = 0;
    view.results.rr = rr_;
    // One R wave is no beat: its RR and its neighbour are not defined, so nothing is selected.
    if (view.rCount < 2) {
        view.selectedBeat = -1;
        return;
    }
    view.selectedBeat = 1;
    view.selectedR = view.r[1];
    if (rate > 0 && QtdFrames(*record) >= 10 * rate) {
        calc.DetectQTPosition(record, view.onsets.data(), &view.onsetCount, view.ends.data(), &view.endCount);
        view.onsetCount = std::clamp(view.onsetCount, 0, kQtdListCapacity);
        view.endCount = std::clamp(view.endCount, 0, kQtdListCapacity);
        view.liveOnset = view.onset = view.onsetCount > 0 ? view.onsets[0] : 0;
        view.end.fill(view.endCount > 0 ? view.ends[0] : 0);
        view.liveEnd = view.end;
        view.dragFirst = (view.r[0] + view.r[1]) / 2;
        view.dragLast = view.onsetCount > 1 ? view.onsets[1] : QtdFrames(*record) - 1;
    }
}

void CQTdDlg::LayOut()
{
    if (!root_) return;
    for (const auto& [id, rect] : DialogLayout(size())) {
        QWidget* control = id == 0 ? panel_ : FindChildById(this, id);
        if (control) control->setGeometry(rect);
    }
}

void CQTdDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
    if (plot_) Redraw();
}

void CQTdDlg::Redraw()
{
    if (!TheQtdState().record) return;
    DrawPlot();
    DrawPatientLine();
    DrawPanel();
    PublishState();
}

void CQTdDlg::DrawPlot()
{
    if (!plot_ || plot_->width() <= 0 || plot_->height() <= 0) return;
    QtdView& view = TheQtdView();
    const ECGRECORD& record = *TheQtdState().record;
    auto memory = DeviceContext::CreateMemory(nullptr, plot_->width(), plot_->height());
    const RECT client{0, 0, plot_->width(), plot_->height()};
    plotLayout_ = CQTdPlot().DrawScreen(*memory, client, record, view, TheQtdState().language);
    if (caliperState_ >= 1) {
        memory->SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        memory->SelectBrush(LogBrush{BS_NULL});
        memory->Rectangle(caliper_[0].x(), caliper_[0].y(), caliper_[1].x(), caliper_[1].y());
        LogFont font;
        font.Height = plugin::PluginFontHeight(10, memory->GetDeviceCaps(LOGPIXELSY), TheQtdState().language);
        font.Face = QStringLiteral("Arial");
        memory->SelectFont(font);
        memory->SetBkMode(TRANSPARENT);
        memory->SetTextColor(RGB(255, 0, 128));
        const int width = memory->GetTextExtent(caliperText_.section(QStringLiteral("\r\n"), 0, 0)).cx;
        const QPoint at = caliper_[1];
        const int x = at.x() + width + 25 < plot_->width() ? at.x() + 2 : at.x() - width / 3 - 40;
        const int y = at.y() + 62 < plot_->height() ? at.y() + 2 : at.y() - 58;
        RECT box{x, y, x + 210, y + 60};
        memory->DrawText(caliperText_, box, DT_LEFT | DT_TOP | DT_NOPREFIX);
    }
    plot_->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
    if (bar_) {
        settingRange_ = true;
        bar_->setRange(0, std::max(0, (QtdFrames(record) - view.shownSamples) / view.scrollUnit));
        bar_->setValue(view.scrollPos);
        settingRange_ = false;
    }
}

void CQTdDlg::DrawPanel()
{
    if (!panel_ || panel_->width() <= 0 || panel_->height() <= 0) return;
    QtdView& view = TheQtdView();
    const ECGRECORD& record = *TheQtdState().record;
    if (view.rCount != 0) view.results = ComputeIndices(view, record.sampleRate, rr_);
    auto memory = DeviceContext::CreateMemory(nullptr, panel_->width(), panel_->height());
    const RECT client{0, 0, panel_->width(), panel_->height()};
    CQTdPlot().DrawPanel(*memory, client, view.results, QtdText("Cstring_QTdIndex1"), QtdText("Cstring_RRInterval"),
                         TheQtdState().language);
    panel_->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
}

void CQTdDlg::DrawPatientLine()
{
    auto* patient = FindChildById<QLabel>(this, kQtdPatient);
    if (!patient) return;
    const plugin::PatientLabels labels{QtdText("Cstring_RecordNum"), QtdText("Cstring_Name"),
                                       QtdText("Cstring_Sex"),       QtdText("Cstring_Age"),
                                       QtdText("Cstring_Male"),      QtdText("Cstring_Female")};
    const QFont font = plugin::PluginFont(TheQtdState().language, 15, false);
    patient->setFont(font);
    QString line = plugin::PatientLine(*TheQtdState().record, labels);
    // Too wide for one line: the four parts separated by tabs, wrapped.
    if (QFontMetrics(font).horizontalAdvance(line) > patient->width()) {
        line.replace(QStringLiteral("     "), QStringLiteral("\t"));
        patient->setWordWrap(true);
    } else {
        patient->setWordWrap(false);
    }
    patient->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    patient->setText(line);
}

void CQTdDlg::PublishState()
{
    setProperty("plotOrigin", plotLayout_.origin);
    setProperty("perSample", plotLayout_.perSample);
    setProperty("marks", plotLayout_.marks);
    setProperty("grabbed", grabbed_);
    setProperty("dragState", dragState_);
    setProperty("caliperState", caliperState_);
    setProperty("caliperText", caliperText_);
    setProperty("meanRR", rr_);
}

int CQTdDlg::CursorX(int sample) const
{
    const QtdView& view = TheQtdView();
    const int rate = TheQtdState().record->sampleRate;
    if (rate <= 0) return 0;
    const double pps = view.px / (rate / static_cast<double>(view.speed));
    return static_cast<int>(pps * (sample - view.scrollPos * view.scrollUnit)) + 5 * view.px;
}

int CQTdDlg::SampleAt(int x) const
{
    const QtdView& view = TheQtdView();
    const int rate = TheQtdState().record->sampleRate;
    if (rate <= 0 || view.px <= 0) return 0;
    const double pps = view.px / (rate / static_cast<double>(view.speed));
    return static_cast<int>((x - 5 * view.px) / pps) + view.scrollPos * view.scrollUnit;
}

int CQTdDlg::HitCursor(QPoint at) const
{
    if (!plot_ || !plot_->rect().contains(at)) return 0;
    const QtdView& view = TheQtdView();
    const auto centre = [](const CrossingZone& z) { return (z.top + z.bottom) / 2; };
    const auto& first = view.zones[0][0];
    const auto& last = view.zones[0][kEcgRecordLeads - 1];
    if (std::abs(at.x() - cursorX_[0]) <= 2 && first.set && last.set && at.y() >= centre(first) - 20 &&
        at.y() <= centre(last) + 20) {
        return 1;
    }
    for (int k = 0; k < kEcgRecordLeads; ++k) {
        const CrossingZone& z = view.zones[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(k)];
        if (z.set && std::abs(at.x() - cursorX_[k + 1]) <= 2 && std::abs(at.y() - centre(z)) <= 20) return k + 2;
    }
    return 0;
}

bool CQTdDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != plot_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            PlotPress(mouse->position().toPoint());
        else if (mouse->button() == Qt::RightButton)
            CaliperOff();
        return true;
    }
    case QEvent::MouseMove: PlotMove(static_cast<QMouseEvent*>(event)->position().toPoint()); return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) PlotRelease();
        return true;
    default: return QDialog::eventFilter(watched, event);
    }
}

void CQTdDlg::PlotPress(QPoint at)
{
    QtdView& view = TheQtdView();
    // Every hit test works from the cursors' live positions.
    cursorX_[0] = CursorX(view.liveOnset);
    for (int k = 0; k < kEcgRecordLeads; ++k)
        cursorX_[k + 1] = CursorX(view.liveEnd[static_cast<std::size_t>(k)]);
    const bool caliper = measure_ && measure_->isChecked();
    // While the caliper is on it owns the presses: a press on a cursor line measures from there
    // rather than also picking the cursor up.
    if (grabbed_ == 0) {
        grabbed_ = caliper ? 0 : HitCursor(at);
        dragState_ = grabbed_ != 0 ? 1 : 0;
    } else {
        dragState_ = 2;
    }
    const QRect area = plot_->rect();
    const QPoint kept(std::clamp(at.x(), area.left(), area.right()), std::clamp(at.y(), area.top(), area.bottom()));
    if (caliper) {
        if (caliperState_ == 0) {
            caliper_[0] = caliper_[1] = kept;
            caliperState_ = 1;
        } else if (caliperState_ == 1) {
            caliperState_ = 2;
        }
    } else if (grabbed_ == 0 && at.y() >= 6 && at.y() <= 30 && at.x() >= 0 && at.x() < plot_->width()) {
        const int rate = TheQtdState().record->sampleRate;
        if (rate > 0 && view.px > 0) {
            const double pps = view.px / (rate / static_cast<double>(view.speed));
            const int sample = view.scrollPos * view.scrollUnit + static_cast<int>((at.x() - 22) / pps);
            const int j = PickBeat(view.r.data(), view.rCount, sample, rate);
            if (j > 0) SelectBeat(j);
        }
    }
    PublishState();
}

void CQTdDlg::SelectBeat(int j)
{
    QtdView& view = TheQtdView();
    const int frames = QtdFrames(*TheQtdState().record);
    view.selectedBeat = j;
    view.selectedR = view.r[static_cast<std::size_t>(j)];
    // QT entry j - 1 belongs to R entry j; a beat the QT detection has no entry for keeps 0.
    auto entry = [](const auto& list, int count, int i) {
        return i >= 0 && i < count ? list[static_cast<std::size_t>(i)] : 0;
    };
    view.liveOnset = view.onset = entry(view.onsets, view.onsetCount, j - 1);
    view.end.fill(entry(view.ends, view.endCount, j - 1));
    view.liveEnd = view.end;
    view.dragFirst = j == 1 ? (view.r[0] + view.r[1]) / 2 : entry(view.ends, view.endCount, j - 2);
    view.dragLast = j < view.onsetCount ? view.onsets[static_cast<std::size_t>(j)] : frames - 1;
    Redraw();
}

void CQTdDlg::PlotMove(QPoint at)
{
    QtdView& view = TheQtdView();
    const bool caliper = measure_ && measure_->isChecked();
    if (grabbed_ != 0) {
        plot_->setCursor(Qt::SizeHorCursor);
        // The pointer cannot be confined here: the position is kept inside the plot instead.
        const QRect area = plot_->rect().adjusted(10, 6, -10, -6);
        const int x = std::clamp(at.x(), area.left(), area.right());
        const int rate = TheQtdState().record->sampleRate;
        const int sample = SampleAt(x);
        if (grabbed_ == 1) {
            view.liveOnset = ClampOnset(sample, view, rate);
        } else {
            view.liveEnd[static_cast<std::size_t>(grabbed_ - 2)] = ClampEnd(sample, view, rate);
        }
        Redraw();
        return;
    }
    if (caliper) {
        plot_->setCursor(Qt::CrossCursor);
        if (caliperState_ == 1) {
            const QRect area = plot_->rect();
            caliper_[1] =
                QPoint(std::clamp(at.x(), area.left(), area.right()), std::clamp(at.y(), area.top(), area.bottom()));
            caliperText_ =
                CaliperText(caliper_[0].x(), caliper_[0].y(), caliper_[1].x(), caliper_[1].y(), view.px, view.py,
                            view.speed, view.gain,
                            CaliperLabels{QtdText("Cstring_TimeDifference"), QtdText("Cstring_AmplitudeDifference"),
                                          QtdText("Cstring_ConvertToHR")},
                            TheQtdState().language);
            Redraw();
        }
        return;
    }
    cursorX_[0] = CursorX(view.liveOnset);
    for (int k = 0; k < kEcgRecordLeads; ++k)
        cursorX_[k + 1] = CursorX(view.liveEnd[static_cast<std::size_t>(k)]);
    plot_->setCursor(HitCursor(at) != 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void CQTdDlg::PlotRelease()
{
    QtdView& view = TheQtdView();
    if (dragState_ == 2) {
        if (grabbed_ == 1)
            view.onset = view.liveOnset;
        else if (grabbed_ >= 2)
            view.end[static_cast<std::size_t>(grabbed_ - 2)] = view.liveEnd[static_cast<std::size_t>(grabbed_ - 2)];
        grabbed_ = 0;
        dragState_ = 0;
        Redraw();
    }
    if (caliperState_ == 2) {
        MessageBox(this, caliperText_, QString(), MB_OK | MB_ICONINFORMATION);
        caliperState_ = 0;
        Redraw();
    }
    PublishState();
}

void CQTdDlg::CaliperOff()
{
    caliperState_ = 0;
    if (measure_ && measure_->isChecked()) measure_->setChecked(false);
    Redraw();
}

// Opens the popup of `items` at the lower-left corner of button `id` with item `current` as its
// default; the index of the item chosen, -1 for none.
int CQTdDlg::PopupChoice(int id, const QStringList& items, int current)
{
    QMenu menu(this);
    std::vector<QAction*> actions;
    for (const QString& item : items)
        actions.push_back(menu.addAction(item));
    menu.setDefaultAction(actions[static_cast<std::size_t>(current)]);
    auto* button = FindChildById<QWidget>(this, id);
    QAction* chosen = menu.exec(button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos());
    const auto at = std::find(actions.begin(), actions.end(), chosen);
    return at == actions.end() ? -1 : static_cast<int>(at - actions.begin());
}

void CQTdDlg::OnSpeed()
{
    CaliperOff();
    QtdView& view = TheQtdView();
    const QString unit = plugin::IsRussian(TheQtdState().language) ? QStringLiteral("мм/с") : QStringLiteral("mm/s");
    const float speeds[] = {12.5f, 25.0f, 50.0f};
    const int current = view.speed == 25.0f ? 1 : view.speed == 50.0f ? 2 : 0;
    const int chosen = PopupChoice(
        kQtdSpeed, {QStringLiteral("12.5") + unit, QStringLiteral("25") + unit, QStringLiteral("50") + unit}, current);
    if (chosen < 0) return;
    view.speed = speeds[chosen];
    view.scrollPos = 0;
    Redraw();
}

void CQTdDlg::OnGain()
{
    CaliperOff();
    QtdView& view = TheQtdView();
    const QString unit = plugin::IsRussian(TheQtdState().language) ? QStringLiteral("мм/мВ") : QStringLiteral("mm/mV");
    const int gains[] = {5, 10, 20};
    const int current = view.gain == 5 ? 0 : view.gain == 20 ? 2 : 1;
    const int chosen = PopupChoice(
        kQtdGain, {QStringLiteral("5") + unit, QStringLiteral("10") + unit, QStringLiteral("20") + unit}, current);
    if (chosen < 0) return;
    view.gain = gains[chosen];
    Redraw();
}

void CQTdDlg::OnAdvice()
{
    CaliperOff();
    CDoctorAdviceDlg dialog(this);
    dialog.m_strAdvice = TheQtdView().advice;
    if (dialog.RunModal() == IDOK) TheQtdView().advice = dialog.m_strAdvice;
}

void CQTdDlg::OnScrollAction(int action)
{
    if (!bar_) return;
    const QtdView& view = TheQtdView();
    const int next = plugin::StripScrollTarget(action, bar_->value(), bar_->sliderPosition(), view.scrollUnit,
                                               view.shownSamples, QtdFrames(*TheQtdState().record));
    if (next >= 0) bar_->setSliderPosition(next);
}

void CQTdDlg::Print(bool atOnce)
{
    const int screenPy = TheQtdView().py;
    plugin::StartReportJob(this, atOnce, QtdText("Cstring_WindowTitle"), TheQtdState().settings.paperCode,
                           [screenPy](DeviceContext& dc, RECT page) {
                               const plugin::PluginState& state = TheQtdState();
                               QtdReportInputs in;
                               in.record = state.record.get();
                               in.view = &TheQtdView();
                               in.texts = plugin::TextsByKey(state);
                               in.language = state.language;
                               in.hospitalName = state.settings.hospitalName;
                               in.signature = state.settings.signature;
                               in.screenPy = screenPy;
                               PrintQtdReportPage(dc, page, in);
                           });
}

}  // namespace qtddlg
