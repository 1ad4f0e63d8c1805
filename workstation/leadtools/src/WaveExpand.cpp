// The beat magnifier: strip, marks, dragging, values, re-analysis and the dialog's events.
#include <WorkstationLeadTools/WaveExpand.h>
#include <WorkstationLeadTools/MapMerge.h>

#include <WorkstationCases/AnalysisLibs.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationMeasure/CalipersDlg.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

// StripStart takes the same 500 samples off as a literal, so the two must change together or the
// marks would shift against the trace.
constexpr int kStripMargin = 500;    // samples before the first and after the last beat
// Blank samples added for each beat asked for beyond the last known one.
constexpr int kMissingBeatRoom = 1000;
constexpr int kTEndReach = 1300;     // T end at most this far after the strip start
// Measured in samples, not pixels, so the catch width on screen changes with Scale and the sample
// rate.
constexpr int kMarkReach = 10;       // samples within which a mark is hit
constexpr int kSuperimposed = 5;

RECT ExpandSurfaceRect(const QImage& surface) { return RECT{0, 0, surface.width(), surface.height()}; }

// The product is formed in 64 bits so that long sample counts cannot overflow, and the division
// truncates: 90 samples at 360 Hz give 250 ms. Without a positive rate the sample count comes back
// unconverted.
int ToMs(int samples, int sampleRate)
{
    return sampleRate > 0 ? int(int64_t(samples) * 1000 / sampleRate) : samples;
}

// The pacing option of the analysis for the examination's pacemaker flag (as the case wave
// panel passes it).
int PacingOption(const CItCaseRecord& record)
{
    const CSystemSet& set = CSystemSet::GetInstance();
    // Flag values other than 1 and 2, zero included, take the option for an unknown pacemaker
    // state.
    switch (record.Check.Pacemaker) {
    case 1: return set.PaceDisplay;
    case 2: return set.ECGDisp_PaceAnalyse;
    default: return set.ECGDisp_PaceUnknow;
    }
}

}  // namespace

// Cuts the samples around beats `beat` to `beat + shown - 1` out of one lead, with a margin on
// both sides. A beat at sample 200 shown alone gives a strip of 1000 samples whose origin is -300:
// its first 300 samples stay 0 and lead samples 0 to 699 follow. The beat therefore sits at strip
// index 500 even at the very start of the record, and the marks rely on that.
void FillBeatStrip(std::span<const int16_t> lead, std::span<const int32_t> positions, int beat, int shown,
                   int beatCount, std::vector<int16_t>& strip)
{
    strip.clear();
    const int known = std::min<int>(beatCount, int(positions.size()));
    // An impossible request leaves the strip empty, which DrawBeats takes as nothing to paint.
    if (beat < 0 || beat >= known || shown < 1) return;
    const int first = positions[size_t(beat)];
    int last = 0;
    int64_t length = 0;
    if (beat + shown <= known) {
        last = positions[size_t(beat + shown - 1)];
        length = int64_t(last) - first + 2 * kStripMargin;
    } else {
        // From the first beat no blank room is offered: asking for 3 beats when 2 are known gives
        // an empty strip.
        if (beat == 0) return;
        last = positions[size_t(known - 1)];
        // With 3 known beats, beat 2 and 3 shown, two beats are missing: 0 + 1000 + 2000 = 3000
        // samples. The copy below still stops 500 samples after the last known beat, so the added
        // room stays a flat line.
        length = int64_t(last) - first + 2 * kStripMargin + int64_t(kMissingBeatRoom) * (beat + shown - known);
    }
    // Positions that run backwards can make the length zero or negative, which must not reach the
    // size_t conversion.
    if (length <= 0) return;
    strip.assign(size_t(length), 0);
    const int64_t origin = int64_t(first) - kStripMargin;
    // Lead samples from max(origin, 0) up to last + 500 and the lead's end; the rest stays 0.
    const int64_t from = std::max<int64_t>(origin, 0);
    // The lead's size guards the read, origin + length guards the write into the strip.
    const int64_t to = std::min<int64_t>({int64_t(last) + kStripMargin, int64_t(lead.size()), origin + length});
    for (int64_t i = from; i < to; ++i) strip[size_t(i - origin)] = lead[size_t(i)];
}

// Picks the first of five neighbouring leads so that the selected one lies in the middle where
// possible. With 12 leads drawn, lead 5 gives 3 (leads 3 to 7) and lead 10 gives 7 (leads 7 to
// 11). Leads 0 and 1 start the group themselves, and with fewer than five leads it starts at 0.
int SuperimposeFirstLead(int lead, int drawn)
{
    if (drawn < kSuperimposed) return 0;
    int first = lead - 2;
    if (lead < 2) first = lead;
    // Tested last so that it overrides the choice above: a group that would reach the last lead is
    // pushed back to end there.
    if (lead + 2 >= drawn) first = drawn - kSuperimposed;
    return std::max(0, first);
}

// Turns a beat's boundary samples into milliseconds and a rate. An RR of 800 ms gives 75 beats per
// minute, and a QT of 400 ms then gives a QTc of 400 / sqrt(0.8) = 447.
SBeatValues BeatValues(const EVERYBEATPAR& beat, int sampleRate)
{
    SBeatValues v;
    const int rr = ToMs(beat.RrBefore, sampleRate);
    // Integer division: an RR of 0, or one longer than a minute, leaves the rate at 0, and the QTc
    // below is then not computed.
    v.HeartRate = rr != 0 ? 60000 / rr : 0;
    v.PR = ToMs(beat.QrsOnset - beat.POnset, sampleRate);
    v.P = ToMs(beat.PEnd - beat.POnset, sampleRate);
    v.QRS = ToMs(beat.QrsEnd - beat.QrsOnset, sampleRate);
    v.QT = ToMs(beat.TEnd - beat.QrsOnset, sampleRate);
    v.ST = ToMs(beat.TOnset - beat.QrsEnd, sampleRate);
    v.T = ToMs(beat.TEnd - beat.TOnset, sampleRate);
    if (v.HeartRate != 0) v.QTc = int(double(v.QT) / std::sqrt(60.0 / v.HeartRate));
    return v;
}

// The list begins with beat 1, so beat 3 reads entry 2 and beat 0 has no parameters. The result
// points into the caller's list, so writing through it changes the stored beat. The capacity caps
// a count that is larger than the array.
EVERYBEATPAR* BeatParamOf(EVERYBEATPAR* list, int listCount, int beat)
{
    const int index = beat - 1;
    if (list == nullptr || index < 0 || index >= std::min(listCount, kEcgBeatParamCapacity)) return nullptr;
    return &list[index];
}

// ---- wave window ----

CWaveExpandWnd::CWaveExpandWnd(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor over
    // a mark would not appear on hovering.
    setMouseTracking(true);
    SetPaintTarget(this);
}

// Keeps pointers into the record instead of copies, so the record has to outlive its use here, and
// moved marks land directly in its beat list. The host is the window that gets kMsgMarkMoved.
void CWaveExpandWnd::SetRecord(CItCaseRecord* record, QWidget* host)
{
    host_ = host;
    Record = record;
    ResultBlock = record != nullptr ? &record->Result : nullptr;
    BeatList = record != nullptr ? record->Result.BeatParams : nullptr;
    BeatListCount = record != nullptr ? std::clamp(record->Result.BeatParamCount, 0, kEcgBeatParamCapacity) : 0;
    LoadDisplaySettings();
    ValidateLayout();
    WaveRect = rect();
    // Has to come before WorkSurface is drawn on, and needs WaveRect set first.
    SizeSurfaces();
    // The leads are laid out once: every cell gets its lead's name and samples, the drawn layout
    // the number of leads.
    QImage& work = WorkSurface();
    if (work.isNull() || Record == nullptr) return;
    platform::ui::DeviceContext dc(&work);
    CGraphicsPtr graphics(&dc);
    // This pass is made for the cells it fills, whose names DrawBeats and the dialog read later;
    // Compose then copies the background over its picture.
    DrawLeads(graphics, Cells.data(), DrawnLayout, ExpandSurfaceRect(work), LayoutCode, FixedHeight, LeadCountOverride);
}

// The record sample at which the strip begins. It is negative when a beat lies within 500 samples
// of the start, for example -300 for a beat at 200. A beat outside the position table gives 0, so
// its offsets count from the record's start.
int CWaveExpandWnd::StripStart() const
{
    if (CurrentBeat < 0 || CurrentBeat >= kExpandPositions) return 0;
    return Positions[size_t(CurrentBeat)] - 500;
}

EVERYBEATPAR* CWaveExpandWnd::CurrentBeatParams() const
{
    if (CurrentBeat >= BeatCount) return nullptr;
    return BeatParamOf(BeatList, BeatListCount, CurrentBeat);
}

// Draws grid and traces on the background surface alone. They become visible through Compose,
// which must follow each call because it copies this surface and adds the marks.
void CWaveExpandWnd::DrawBeats()
{
    QImage& background = BackgroundSurface();
    if (background.isNull() || Record == nullptr) return;
    background.fill(QColor(0xFF, 0xFF, 0xFF));
    platform::ui::DeviceContext dc(&background);
    CGraphicsPtr graphics(&dc);
    paintedLeads_.clear();
    if (!graphics) return;
    const CSystemSet& set = CSystemSet::GetInstance();
    const RECT rect = ExpandSurfaceRect(background);
    // The grid step is 5 at Scale 1 and 1 at Scale 0.2; the lower bound keeps it from rounding to
    // 0.
    graphics->DrawPaperGrid(rect, set.ECGSMGWidth, COLORREF(set.ECGDefSMGColor), set.ECGBMGType, set.ECGSMGType,
                            set.ECGBGGWidth, COLORREF(set.ECGDEFBGGColor), std::max(1, int(std::lround(5 * Scale))));
    SWaveStyle style{};
    // Gain 50 and speed 125 times Scale are repeated in Compose, HitTestMark, the dragging and the
    // dialog's title. They must agree, or marks and mouse no longer match the trace.
    style.Gain = 50 * Scale;
    style.Speed = 125 * Scale;
    style.LineWidth = set.ECGWaveWidth;
    style.TraceColour = COLORREF(set.ECGDefWaveColor);
    style.LabelColour = COLORREF(set.ECGDefLeadColor);
    GetFontDescription(style.LabelFont, 2);

    // Bounded by the record and by the layout, since a lead number indexes both the samples and
    // the cells.
    const int leads = std::min(NaviRecordLeadCount(*Record), LeadsDrawn());
    const int perLead = std::max(0, Record->Wave.SampleCount);
    auto paint = [&](int lead) {
        if (lead < 0 || lead >= leads || Record->Wave.Samples == nullptr) return;
        // Leads are stored one after another: with 10000 samples per lead, lead 2 starts at sample
        // 20000.
        const std::span<const int16_t> samples(Record->Wave.Samples + size_t(lead) * size_t(perLead), size_t(perLead));
        FillBeatStrip(samples, Positions, CurrentBeat, BeatsShown, BeatCount, strip_);
        if (strip_.empty()) return;
        SLeadCell cell{};
        cell.Left = 0;
        cell.TraceStart = 0;  // no pulse margin: the marks share the trace's origin
        cell.Right = float(background.width());
        cell.Top = 0;
        cell.Bottom = float(background.height());
        cell.Baseline = cell.Bottom / 2;
        // The cell borrows strip_, which the next lead overwrites, so each trace is drawn before
        // the next strip is filled.
        cell.Samples = strip_.data();
        cell.SampleCount = int32_t(strip_.size());
        cell.First = 0;
        cell.Last = int32_t(strip_.size());
        std::copy_n(Cells[size_t(lead)].Name, 32, cell.Name);
        graphics->DrawLeadTraces(&cell, 1, &style, Record->Wave.SampleRate, int(Record->Wave.Resolution), 0, 0);
        paintedLeads_.push_back(lead);
    };
    const int lead = SelectedCell;
    if (Superimpose == 0) {
        paint(lead);
    } else {
        const int first = SuperimposeFirstLead(lead, leads);
        // The leads share one baseline and so lie on top of each other.
        for (int l = first; l < first + kSuperimposed && l < leads; ++l) paint(l);
    }
}

// Delivers the six boundaries as record samples. Their order is a contract: the index found by
// HitTestMark is handed through MoveMark to MoveBeatMark.
bool CWaveExpandWnd::MarksOf(std::array<int32_t, kMarkCount>& marks) const
{
    // Beat 9999: the record's own boundaries (the result block's fiducials).
    if (CurrentBeat == kExpandResultBeat) {
        if (ResultBlock == nullptr) return false;
        std::copy_n(ResultBlock->Measurements.Fiducials, kMarkCount, marks.begin());
        return true;
    }
    const EVERYBEATPAR* beat = CurrentBeatParams();
    if (beat == nullptr) return false;
    marks = {beat->POnset, beat->PEnd, beat->QrsOnset, beat->QrsEnd, beat->TOnset, beat->TEnd};
    return true;
}

void CWaveExpandWnd::Compose()
{
    QImage& work = WorkSurface();
    const QImage& background = BackgroundSurface();
    if (work.isNull() || background.isNull()) return;
    // A raw byte copy, which relies on both surfaces having the same format and line length; the
    // smaller size prevents an overrun.
    std::copy_n(background.constBits(), std::min(background.sizeInBytes(), work.sizeInBytes()), work.bits());
    std::array<int32_t, kMarkCount> marks{};
    if (IntervalMode != 0 && CurrentBeat >= 0 && Record != nullptr && Record->Wave.SampleRate > 0 && MarksOf(marks)) {
        // Marks relative to the strip's first sample (which may lie before the record's start).
        const int start = StripStart();
        // With a start of -300, a mark at record sample 150 lands at strip sample 450.
        for (int32_t& m : marks) m -= start;
        platform::ui::DeviceContext dc(&work);
        CGraphicsPtr graphics(&dc);
        // Pixels per sample: at Scale 1 and 1000 Hz this is 0.125, so 8 samples share a pixel.
        // Half the height is the baseline DrawBeats gave the trace.
        DrawQrsMarks(graphics, 0.0f, float(work.height()) / 2, 125 * Scale / float(Record->Wave.SampleRate),
                     50 * Scale, std::span<const int32_t, kMarkCount>(marks));
    }
    Present();
}

// Converts a widget x into a sample offset and compares it with the marks of the current beat; -1
// means no mark. The one-pixel image merely provides a graphics object for the conversion.
int CWaveExpandWnd::HitTestMark(int x) const
{
    if (Record == nullptr) return -1;
    CGraphicsPtr graphics(QImage(1, 1, QImage::Format_RGB32), nullptr);
    if (!graphics) return -1;
    const int offset = std::min(graphics->PixelToValue(float(x - WaveRect.left()), Record->Wave.SampleRate,
                                                       125 * Scale, 0),
                                Record->Wave.SampleCount);
    std::array<int32_t, kMarkCount> marks{};
    if (!MarksOf(marks)) return -1;
    const int start = CurrentBeat == kExpandResultBeat ? 0 : StripStart();
    // The first mark in reach wins, so where two lie close together the one earlier in MarksOf's
    // order is taken.
    for (int i = 0; i < kMarkCount; ++i)
        if (std::abs(marks[size_t(i)] - start - offset) <= kMarkReach) return i;
    return -1;
}

// The QRS axis for boundaries given as record samples. 0 stands for "not computed" as well, when
// the analyzer, the samples or valid boundaries are lacking.
int CWaveExpandWnd::AxisBetween(int onset, int end) const
{
    IEcgAnalyzer* analyzer = GetEcgAnalyzerLib().Object();
    if (analyzer == nullptr || Record == nullptr || Record->Wave.Samples == nullptr) return 0;
    const int perLead = Record->Wave.SampleCount;
    // Leads I and III must exist and the boundaries lie inside the record (no wave: -9999).
    if (NaviRecordLeadCount(*Record) < 3 || onset < 0 || end <= onset || end > perLead) return 0;
    const int16_t* leadI = Record->Wave.Samples;
    const int16_t* leadIII = Record->Wave.Samples + 2 * size_t(perLead);
    return analyzer->GetQrsAxis(leadI, leadIII, onset, end);
}

// p is the mark's new place and s the strip's start, both as record samples. The axis is passed as
// a callback so that MoveBeatMark can ask for it with the boundaries it has settled on.
void CWaveExpandWnd::MoveMark(int beat, int mark, int p, int s)
{
    if (beat >= BeatCount) return;
    EVERYBEATPAR* params = BeatParamOf(BeatList, BeatListCount, beat);
    if (params == nullptr) return;
    // A strip that starts before the record has a negative start; sample 0 is the lowest passed
    // on.
    MoveBeatMark(*params, mark, p, std::max(0, s), [this](int onset, int end) { return AxisBetween(onset, end); });
}

// Analyses the record again and takes over the beats found. True tells the dialog to adopt
// Positions and BeatCount. After false the dialog's own values return to this window through Show.
bool CWaveExpandWnd::Reanalyse()
{
    if (Record == nullptr) return false;
    const int leads = Record->Codec != nullptr ? Record->Codec->LeadCountOfLeadSet(Record->Wave.LeadSet) : 12;
    // For this check item nothing is analysed, and the positions and counts stay as they are.
    if (Record->Check.CheckItem == 11) return true;
    IEcgAnalyzer* analyzer = GetEcgAnalyzerLib().Object();
    if (analyzer == nullptr) return false;
    tagECGResult& result = Record->Result;
    // Any code but 0 is a failure; the window's positions and beat count are not yet replaced at
    // this point.
    if (analyzer->AnalyseRestEcg(Record->Wave, leads, result, 0, PacingOption(*Record), &Record->Patient) != 0)
        return false;
    Positions = {};
    const auto& qrs = result.Measurements.QrsPositions;
    // Limited by the reported count, the result's array and this window's table, as the loop
    // indexes both arrays.
    const int found = std::min<int>({result.Measurements.QrsCount, int(std::size(qrs)), kExpandPositions});
    for (int i = 0; i < found; ++i) Positions[size_t(i)] = qrs[i];
    BeatCount = found;
    int beats = 0;
    // The beat parameters are derived from the measurements just written, so this second step
    // cannot come first. Without a list the count stays 0.
    if (result.BeatParams != nullptr) GetEcgAnalyzerLib().Analyse(result.BeatParams, &beats, &result.Measurements, 0);
    result.BeatParamCount = std::clamp(beats, 0, kEcgBeatParamCapacity);
    BeatList = result.BeatParams;
    BeatListCount = result.BeatParamCount;
    const tagECGMeasurements& m = result.Measurements;
    const bool nothing = m.Rate <= 0 && m.PRInterval <= 0 && m.RRInterval <= 0 && m.PDuration <= 0 &&
                         m.QRSDuration <= 0 && m.QTInterval <= 0 && m.QTcInterval <= 0 && m.PAxes <= 0 &&
                         m.RV5 <= 0.0001f && m.SV1 <= 0.0001f && result.DiagnosisLength <= 0 &&
                         result.FeatureLength <= 0;
    if (nothing) return false;
    // Needs at least two QRS complexes and one entry of beat parameters.
    return m.QrsCount > 1 && beats != 0;
}

void CWaveExpandWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!WorkSurface().isNull()) painter.drawImage(WaveRect.topLeft(), WorkSurface());
}

void CWaveExpandWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // New surfaces carry no picture to rely on, so background and marks are both drawn again after
    // the sizing.
    WaveRect = rect();
    SizeSurfaces();
    DrawBeats();
    Compose();
}

void CWaveExpandWnd::mousePressEvent(QMouseEvent* event)
{
    // A press away from the marks stores -1, so the following move does not drag.
    if (event->button() == Qt::LeftButton && IntervalMode != 0) DraggedMark = HitTestMark(event->position().toPoint().x());
    QWidget::mousePressEvent(event);
}

void CWaveExpandWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) DraggedMark = -1;
    QWidget::mouseReleaseEvent(event);
}

// While a mark is held, each move writes the new boundary into the beat, notifies the host and
// redraws. Otherwise the move just sets the cursor.
void CWaveExpandWnd::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (IntervalMode != 0 && DraggedMark >= 0 && Record != nullptr) {
        setCursor(Qt::PointingHandCursor);
        CGraphicsPtr graphics(QImage(1, 1, QImage::Format_RGB32), nullptr);
        const int offset = graphics ? std::min(graphics->PixelToValue(float(x - WaveRect.left()),
                                                                      Record->Wave.SampleRate, 125 * Scale, 0),
                                               Record->Wave.SampleCount)
                                    : 0;
        const int start = StripStart();
        // The pointer's offset counts from the strip's start, so the start is added to get a
        // record sample. The record's own boundaries, shown for the result beat, are not movable.
        if (CurrentBeat != kExpandResultBeat) MoveMark(CurrentBeat, DraggedMark, start + offset, start);
        // CWaveExpandDlg answers this message by refreshing its value labels from the changed
        // beat.
        if (host_) platform::ui::PostWindowMessage(host_.data(), kMsgMarkMoved, 0, 0);
        DrawBeats();
        Compose();
    } else if (IntervalMode != 0 && HitTestMark(x) >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

// ---- dialog ----

CWaveExpandDlg::CWaveExpandDlg(CItCaseRecord* record, int beatCount, int lead, std::span<const int32_t> positions,
                               QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_WaveExpand"), parent),
      record_(record),
      beatCount_(std::clamp(beatCount, 0, kExpandPositions)),
      lead_(lead)
{
    std::copy_n(positions.begin(), std::min<size_t>(positions.size(), kExpandPositions), positions_.begin());
    // Held as a replaceable function, so the calipers can be exchanged without touching
    // ToggleVoltageMode.
    OpenCalipers = [this](float speed, float gain) {
        CCalipersDlg calipers(speed, nullptr, record_ != nullptr ? &record_->Wave : nullptr, gain, this);
        calipers.RunModal(this);
    };
}

CWaveExpandDlg::~CWaveExpandDlg() = default;

void CWaveExpandDlg::OnInitDialog()
{
    auto* element = FindChildByName<platform::ui::RealWindowElement>(QStringLiteral("WaveExpandWaveArea"));
    if (element != nullptr) {
        wave_ = dynamic_cast<CWaveExpandWnd*>(element->RealWindow());
        if (!wave_) {
            // No real-window handler knows the class: the dialog gives the area its own window.
            wave_ = new CWaveExpandWnd(element);
            auto* layout = new QVBoxLayout(element);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(wave_);
        }
        element->show();
        // Sized before SetRecord, which takes the surface size from the widget's rectangle.
        wave_->resize(element->size());
    }
    scaleCombo_ = FindChildByName<QComboBox>(QStringLiteral("WaveExpandMulCmb"));
    countCombo_ = FindChildByName<QComboBox>(QStringLiteral("WaveExpandNumCmb"));
    voltageButton_ = FindChildByName<QPushButton>(QStringLiteral("WaveExpandVolMeasure"));
    if (wave_) wave_->SetRecord(record_, this);
    {
        // Blocks the change signals of the two combos, so that presetting them does not run the
        // selection handling in OnEvent. Index 4 means Scale 1.0 and index 0 one beat, matching
        // the values set below.
        const QSignalBlocker a(scaleCombo_.data()), b(countCombo_.data());
        if (scaleCombo_) scaleCombo_->setCurrentIndex(4);
        if (countCombo_) countCombo_->setCurrentIndex(0);
    }
    if (wave_) {
        wave_->Scale = 1.0f;
        wave_->BeatsShown = 1;
    }
    Show(0, beatCount_, lead_, superimpose_, intervalMode_);
}

// The one way by which the dialog's state reaches the wave window: handlers pass the full state
// with one value changed. The fields are set before DrawBeats and Compose read them, and the
// labels follow.
void CWaveExpandDlg::Show(int beat, int beatCount, int lead, int superimpose, int intervalMode)
{
    beat_ = beat;
    beatCount_ = beatCount;
    lead_ = lead;
    superimpose_ = superimpose;
    intervalMode_ = intervalMode;
    if (wave_) {
        wave_->CurrentBeat = beat;
        wave_->BeatCount = beatCount;
        wave_->SelectedCell = lead;
        wave_->Positions = positions_;
        wave_->Superimpose = superimpose;
        wave_->IntervalMode = intervalMode;
        if (record_ != nullptr) {
            wave_->DrawBeats();
            wave_->Compose();
        }
    }
    UpdateValues(beat);
}

void CWaveExpandDlg::UpdateValues(int beat)
{
    const float scale = wave_ ? wave_->Scale : 1.0f;
    // Stays at its initial values when the beat has no parameters, as for beat 0.
    SBeatValues v;
    if (wave_ && record_ != nullptr && beat < beatCount_)
        if (const EVERYBEATPAR* params = BeatParamOf(wave_->BeatList, wave_->BeatListCount, beat))
            v = BeatValues(*params, record_->Wave.SampleRate);
    auto set = [this](const char* name, const QString& text) {
        if (auto* label = FindChildByName<QLabel>(QString::fromLatin1(name))) label->setText(text);
    };
    auto ms = [](int value) { return QString::asprintf("%d%s", value, "ms"); };
    set("ExpandP", ms(v.P));
    set("ExpandPR", ms(v.PR));
    set("ExpandQRS", ms(v.QRS));
    set("ExpandST", ms(v.ST));
    set("ExpandT", ms(v.T));
    set("ExpandQT", ms(v.QT));
    set("ExpandQTc", ms(v.QTc));
    if (wave_ && lead_ >= 0 && lead_ < kMaxLeadCells)
        set("ExpandLeadName", QString::fromUtf16(wave_->Cells[size_t(lead_)].Name));
    // At Scale 1 the title starts with 50.0mm/mV and 125.0mm/s; beats are shown counting from 1.
    const QString title = QString::asprintf("%.1fmm/mV   %.1fmm/s   ", double(50 * scale), double(125 * scale)) +
                          platform::ui::Translate(QStringLiteral("心搏放大")) + QString::asprintf("   %d/%d   ", beat + 1, beatCount_) +
                          platform::ui::Translate(QStringLiteral("心率:")) + QString::number(v.HeartRate);
    set("WaveExpandNameTitl", title);
}

void CWaveExpandDlg::EndAnimated()
{
    EndDialog(1);
    AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_BLEND);
}

// The button names the mode that the next click leads to, not the current one.
void CWaveExpandDlg::ToggleVoltageMode()
{
    const float scale = wave_ ? wave_->Scale : 1.0f;
    if (intervalMode_ != 0) {
        if (voltageButton_) voltageButton_->setText(platform::ui::Translate(QStringLiteral("间期测量")));
        // The marks are taken off before the calipers open, because their modal loop holds this
        // function until they close.
        Show(beat_, beatCount_, lead_, superimpose_, 0);
        if (OpenCalipers) OpenCalipers(125 * scale, 50 * scale);
    } else {
        if (voltageButton_) voltageButton_->setText(platform::ui::Translate(QStringLiteral("电压测量")));
        Show(beat_, beatCount_, lead_, superimpose_, 1);
    }
}

bool CWaveExpandDlg::OnEvent(const platform::ui::KitEvent& event)
{
    using platform::ui::EventId::Command;
    using platform::ui::EventId::ComboSelChange;
    const QString& name = event.senderName;
    if (event.id == Command) {
        const int drawn = wave_ ? wave_->LeadsDrawn() : 0;
        if (name == QLatin1String("WaveExpandBtnClose") || name == QLatin1String("WaveExpandAllSend") ||
            name == QLatin1String("WaveExpandNormalWave")) {
            EndAnimated();
        } else if (name == QLatin1String("ExpandUp")) {
            // Up and Down stop at the first and last drawn lead instead of wrapping round.
            if (lead_ > 0 && lead_ < drawn) Show(beat_, beatCount_, lead_ - 1, superimpose_, intervalMode_);
        } else if (name == QLatin1String("ExpandDown")) {
            if (lead_ >= 0 && lead_ < drawn - 1) Show(beat_, beatCount_, lead_ + 1, superimpose_, intervalMode_);
        } else if (name == QLatin1String("ExpandLeft")) {
            if (beat_ > 0) Show(beat_ - 1, beatCount_, lead_, superimpose_, intervalMode_);
        } else if (name == QLatin1String("ExpandRight")) {
            if (beat_ < beatCount_ - 1) Show(beat_ + 1, beatCount_, lead_, superimpose_, intervalMode_);
        } else if (name == QLatin1String("WaveExpandVolMeasure")) {
            ToggleVoltageMode();
        } else if (name == QLatin1String("WaveExpandSupWave")) {
            Show(beat_, beatCount_, lead_, superimpose_ != 0 ? 0 : 1, intervalMode_);
        } else if (name == QLatin1String("WaveExpandAutoAnalysis")) {
            if (wave_ && wave_->Reanalyse()) {
                // The new analysis' beats replace the opener's.
                positions_ = wave_->Positions;
                beatCount_ = wave_->BeatCount;
                // The new analysis may find fewer beats: with beat 11 shown and 8 found, beat 7 is
                // shown; with none found, 0.
                beat_ = std::clamp(beat_, 0, std::max(0, beatCount_ - 1));
            }
            Show(beat_, beatCount_, lead_, superimpose_, intervalMode_);
        } else {
            return false;
        }
        return true;
    }
    if (event.id == ComboSelChange && wave_) {
        if (name == QLatin1String("WaveExpandMulCmb")) {
            // Indexes 0 to 4 give 0.2 to 1.0 in steps of 0.2; another index leaves the scale
            // alone.
            if (event.index >= 0 && event.index <= 4) wave_->Scale = float(event.index + 1) / 5.0f;
        } else if (name == QLatin1String("WaveExpandNumCmb")) {
            static constexpr int kShown[] = {1, 3, 5};
            // An index outside the list gives 0 beats, for which FillBeatStrip returns an empty
            // strip and the bare grid remains.
            wave_->BeatsShown = event.index >= 0 && event.index <= 2 ? kShown[event.index] : 0;
        } else {
            return false;
        }
        Show(beat_, beatCount_, lead_, superimpose_, intervalMode_);
        return true;
    }
    return false;
}

bool CWaveExpandDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message != kMsgMarkMoved) return HostDialog::OnWindowMessage(message, wParam, lParam, result);
    UpdateValues(beat_);
    result = 0;
    return true;
}

void RegisterLeadToolWindows(const std::function<void(const QString&, LeadToolWindowFactory)>& registrar)
{
    if (!registrar) return;
    registrar(QString::fromLatin1(kWaveExpandAreaClass), [] { return new CWaveExpandWnd; });
    RegisterMapToolWindows(registrar);
}

}  // namespace workstation
